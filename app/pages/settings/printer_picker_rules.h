#pragma once

#include "core/providers/async_state.h"
#include "hardware/printer/printing_gateway.h"
#include "hardware/printer/receipt_printer_setup.h"
#include "platform/usb_printer_port.h"

#include <QString>
#include <optional>
#include <vector>

namespace pos {

// What the settings' printer pickers offer, kept apart from their widgets.

enum class PrinterPickerKind { receipts, labels };

struct PickerEntry {
    QString key;
    QString label;

    bool operator==(const PickerEntry&) const = default;
};

struct ComputerPickerView {
    // The print service cannot list printers: the picker gives way to its
    // fallback field or to a line about the print dialog.
    bool unlisted = false;
    std::vector<PickerEntry> entries;
    // The current printer is not among those listed.
    bool missing = false;
    QString placeholder;
    QString help;
};

// The printers of the print service for a picker keyed by name or by id;
// `status` is none while it loads.
ComputerPickerView computerPickerView(PrinterPickerKind kind, const std::optional<PrinterStatus>& status,
    const QString& currentKey, const QString& currentName, bool byName, bool automatic);

// The printer a picked key stands for: none for the automatic entry, the
// listed one, else one made of the current name for a printer not found.
std::optional<PrinterDevice> computerPickerChoice(
    const std::optional<PrinterStatus>& status, const QString& key, const QString& currentName, bool byName);

// What shows where the print service cannot list printers and the caller
// gave no field of its own.
QString printerDialogLine();

struct UsbPickerView {
    QString value;
    std::vector<PickerEntry> entries;
    QString placeholder;
    QString help;
};

// The USB printers present and the print queues, for a direct receipt
// printer; a saved USB printer that is not plugged in stays listed once.
UsbPickerView usbPickerView(const AsyncState<std::vector<UsbPrinterPort>>& ports, const std::optional<PrinterStatus>& queues,
    const ReceiptPrinterSetup& setup);

// The set-up after a pick: the port's path and description, or the queue's
// name for both.
ReceiptPrinterSetup usbPickerChoice(
    const ReceiptPrinterSetup& setup, const QString& key, const std::vector<UsbPrinterPort>& ports);

} // namespace pos
