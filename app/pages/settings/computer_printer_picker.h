#pragma once

#include "core/providers/provider_container.h"
#include "pages/settings/printer_picker_rules.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QVBoxLayout;

namespace pos {

class Binding;

// The printers this computer's print service knows, as one "Printer"
// dropdown with a button to look again. Where the service cannot list
// printers it gives way to the caller's fallback field, or to a line about
// the print dialog.
class ComputerPrinterPicker : public QWidget {
    Q_OBJECT
public:
    struct Params {
        PrinterPickerKind kind = PrinterPickerKind::receipts;
        QString currentKey;
        QString currentName;
        // Printers are told apart by name (a print queue) or by id.
        bool byName = false;
        // Offers "Automatic (now ...)", the empty key.
        bool automatic = true;
        // None for the automatic entry.
        std::function<void(std::optional<PrinterDevice>)> onChanged;
        // Owned by the picker; shown only while printers cannot be listed.
        QWidget* fallback = nullptr;
    };

    ComputerPrinterPicker(ProviderContainer& container, Params params, QWidget* parent = nullptr);

    const ComputerPickerView& view() const { return m_view; }

private:
    void follow();
    void show(const std::optional<PrinterStatus>& status, bool loading);

    ProviderContainer& m_container;
    Params m_params;
    std::optional<PrinterStatus> m_status;
    ComputerPickerView m_view;
    QPointer<Binding> m_binding;
    QVBoxLayout* m_column;
    QPointer<QWidget> m_body;
};

} // namespace pos
