/*
 * Two watched states, the USB ports and the print queues, feed one picker row. Once both have
 * reported, a new state of either has show() work out the view again and put a freshly built row
 * in place of the old one. A pick is turned into a changed set-up and handed to the callback,
 * while m_setup keeps the value given at construction.
 */
#include "pages/settings/windows_usb_picker.h"

#include "hardware/printer/system_printers_notifier.h"
#include "hardware/transport/usb_printer_ports_notifier.h"
#include "pages/settings/picker_row.h"
#include "widgets/seams/binding.h"

#include <QVBoxLayout>

namespace pos {

WindowsUsbPicker::WindowsUsbPicker(ProviderContainer& container, ReceiptPrinterSetup setup,
    std::function<void(ReceiptPrinterSetup)> onChanged, QWidget* parent) :
    QWidget(parent),
    m_container(container),
    m_setup(std::move(setup)),
    m_onChanged(std::move(onChanged)),
    m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("usbPrinterPicker"));
    m_column->setContentsMargins(0, 0, 0, 0);
    follow();
}

void WindowsUsbPicker::follow()
{
    delete m_portsBinding;
    delete m_queuesBinding;
    // The first state of each comes at once; draw once both are in.
    m_ports = {};
    m_queues.reset();
    // The queues are bound first: m_portsBinding is null at that moment, so their first state is
    // only stored and the ports' first state does the drawing.
    m_queuesBinding = bindState(this, m_container, systemPrintersProvider, [this](const AsyncState<PrinterStatus>& s) {
        m_queues = s.value;
        if (m_portsBinding) {
            show();
        }
    });
    m_portsBinding
        = bindState(this, m_container, usbPrinterPortsProvider, [this](const AsyncState<std::vector<UsbPrinterPort>>& s) {
              m_ports = s;
              show();
          });
}

void WindowsUsbPicker::show()
{
    m_view = usbPickerView(m_ports, m_queues, m_setup);
    PickerRow::Params row;
    row.value = m_view.value;
    row.entries = m_view.entries;
    row.placeholder = m_view.placeholder;
    row.help = m_view.help;
    row.refreshTip = QStringLiteral("Look again");
    // An error ends loading just as a value does, so a failed read does not leave the row waiting.
    row.loading = !m_ports.value && !m_ports.error;
    row.onPicked = [this](const QString& key) {
        const std::vector<UsbPrinterPort> ports = m_ports.value ? *m_ports.value : std::vector<UsbPrinterPort>{};
        if (m_onChanged) {
            m_onChanged(usbPickerChoice(m_setup, key, ports));
        }
    };
    row.onRefresh = [this] {
        m_container.invalidate(usbPrinterPortsProvider);
        m_container.invalidate(systemPrintersProvider);
        follow();
    };
    auto* next = new PickerRow(std::move(row));
    // Null on the first draw, when there is no earlier row to replace.
    QWidget* old = m_body;
    m_body = next;
    swapWidget(m_column, old, next);
}

} // namespace pos
