#pragma once

#include "core/providers/async_state.h"
#include "core/providers/provider_container.h"
#include "pages/settings/printer_picker_rules.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QVBoxLayout;

namespace pos {

class Binding;

// The picker of a direct receipt printer: the USB printers present, which
// need no driver, and the print queues, with a button to look again. A pick
// hands the changed set-up on.
class WindowsUsbPicker : public QWidget {
    Q_OBJECT
public:
    WindowsUsbPicker(ProviderContainer& container, ReceiptPrinterSetup setup, std::function<void(ReceiptPrinterSetup)> onChanged,
        QWidget* parent = nullptr);

    const UsbPickerView& view() const { return m_view; }

private:
    void follow();
    void show();

    ProviderContainer& m_container;
    ReceiptPrinterSetup m_setup;
    std::function<void(ReceiptPrinterSetup)> m_onChanged;
    AsyncState<std::vector<UsbPrinterPort>> m_ports;
    std::optional<PrinterStatus> m_queues;
    UsbPickerView m_view;
    QPointer<Binding> m_portsBinding;
    QPointer<Binding> m_queuesBinding;
    QVBoxLayout* m_column;
    QPointer<QWidget> m_body;
};

} // namespace pos
