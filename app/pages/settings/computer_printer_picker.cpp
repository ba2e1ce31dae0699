/*
 * Shows the computer's printers as one dropdown row and hands a pick back to the caller. follow()
 * binds to the provider and passes each state to show(), which lets computerPickerView decide what
 * can be listed and then swaps the widget in the column. One body stands there at a time: the
 * dropdown row, the dialog line or, with m_body empty, the caller's fallback.
 */
#include "pages/settings/computer_printer_picker.h"

#include "hardware/printer/system_printers_notifier.h"
#include "pages/settings/picker_row.h"
#include "theme/text_style.h"
#include "widgets/seams/binding.h"

#include <QLabel>
#include <QVBoxLayout>

namespace pos {

ComputerPrinterPicker::ComputerPrinterPicker(ProviderContainer& container, Params params, QWidget* parent) :
    QWidget(parent), m_container(container), m_params(std::move(params)), m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("computerPrinterPicker"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    if (m_params.fallback) {
        m_params.fallback->setParent(this);
        m_params.fallback->hide();
        m_column->addWidget(m_params.fallback);
    }
    follow();
}

void ComputerPrinterPicker::follow()
{
    // The old binding goes before the new one is made, so a refresh never leaves two of them
    // feeding show().
    delete m_binding;
    // Loading means neither a value nor an error, so a failed look does not keep the row busy.
    m_binding = bindState(this, m_container, systemPrintersProvider,
        [this](const AsyncState<PrinterStatus>& s) { show(s.value, !s.value && !s.error); });
}

void ComputerPrinterPicker::show(const std::optional<PrinterStatus>& status, bool loading)
{
    m_status = status;
    m_view = computerPickerView(
        m_params.kind, status, m_params.currentKey, m_params.currentName, m_params.byName, m_params.automatic);
    QWidget* next = nullptr;
    if (m_view.unlisted) {
        if (m_params.fallback) {
            m_params.fallback->show();
        } else {
            auto* line = new QLabel(printerDialogLine());
            line->setObjectName(QStringLiteral("printerDialogLine"));
            line->setWordWrap(true);
            AppTextStyles::muted().withSize(13).applyTo(line);
            next = line;
        }
    } else {
        if (m_params.fallback) {
            m_params.fallback->hide();
        }
        PickerRow::Params row;
        row.value = m_params.currentKey;
        row.entries = m_view.entries;
        row.placeholder = m_view.placeholder;
        row.help = m_view.help;
        row.refreshTip = QStringLiteral("Look for printers again");
        row.loading = loading;
        // The key is looked up in the status held when the pick is made, not in one captured with
        // the row.
        row.onPicked = [this](const QString& key) {
            if (m_params.onChanged) {
                m_params.onChanged(computerPickerChoice(m_status, key, m_params.currentName, m_params.byName));
            }
        };
        row.onRefresh = [this] {
            m_container.invalidate(systemPrintersProvider);
            follow();
        };
        next = new PickerRow(std::move(row));
    }
    QWidget* old = m_body;
    m_body = next;
    if (next) {
        swapWidget(m_column, old, next);
    } else if (old) {
        // Nothing follows the old body here because the fallback is showing. deleteLater keeps it
        // alive until a handler of its own that may still be running has returned.
        old->hide();
        m_column->removeWidget(old);
        old->setParent(nullptr);
        old->deleteLater();
    }
}

} // namespace pos
