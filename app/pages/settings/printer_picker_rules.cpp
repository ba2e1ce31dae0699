/*
 * Turns printer lists and the current set-up into what a picker shows, and turns a picked key back
 * into a printer or a changed set-up. One pair of functions serves the print service's printers,
 * the other USB ports mixed with print queues. Nothing is kept between calls, so a newer list
 * means asking for a whole new view. Within a pair, the choice function must look for the same
 * keys the view function wrote.
 */
#include "pages/settings/printer_picker_rules.h"

#include "hardware/printer/printer_choice.h"

namespace pos {

namespace {

// The view and the choice must be given the same byName, or a key made from a name would be looked
// for among ids.
QString pickerKeyOf(const PrinterDevice& p, bool byName) { return byName ? p.name : p.id; }

} // namespace

ComputerPickerView computerPickerView(PrinterPickerKind kind, const std::optional<PrinterStatus>& status,
    const QString& currentKey, const QString& currentName, bool byName, bool automatic)
{
    const bool receipts = kind == PrinterPickerKind::receipts;
    ComputerPickerView view;
    view.placeholder = receipts ? QStringLiteral("Pick the receipt printer") : QStringLiteral("Pick the label printer");
    // A missing status means the list is still loading and goes on with no printers; only a status
    // that says it cannot list ends here, with no entries or help.
    if (status && !status->listed) {
        view.unlisted = true;
        return view;
    }
    const std::vector<PrinterDevice> printers = status ? status->printers : std::vector<PrinterDevice>{};
    const auto looksLikeKind = receipts ? &looksLikeReceiptPrinter : &looksLikeLabelPrinter;
    const QString kindWord = receipts ? QStringLiteral("receipt printer") : QStringLiteral("label printer");

    if (automatic) {
        const std::optional<PrinterDevice> picked
            = receipts ? pickReceiptPrinter(printers, QString()) : pickLabelPrinter(printers, QString());
        // The label names the printer found now, but the key stays empty, so picking this entry
        // does not pin that printer.
        view.entries.push_back({QString(),
            picked ? QStringLiteral("Automatic (now %1)").arg(picked->name) : QStringLiteral("Automatic (no printer found)")});
    }
    // Two passes put the file printers last and keep the list's order within each group: A, PDF, B
    // becomes A, B, PDF.
    for (const PrinterDevice& p : printers) {
        if (!isFilePrinter(p.name)) {
            view.entries.push_back({pickerKeyOf(p, byName),
                looksLikeKind(p.name) ? p.name + QStringLiteral(" (") + kindWord + QLatin1Char(')') : p.name});
        }
    }
    for (const PrinterDevice& p : printers) {
        if (isFilePrinter(p.name)) {
            view.entries.push_back({pickerKeyOf(p, byName), p.name + QStringLiteral(" (saves a file, prints nothing)")});
        }
    }
    bool found = false;
    for (const PrinterDevice& p : printers) {
        found = found || pickerKeyOf(p, byName) == currentKey;
    }
    // An empty key names no printer, and a list still loading proves nothing, so neither counts as
    // missing.
    view.missing = !currentKey.isEmpty() && status && !found;
    if (view.missing) {
        view.entries.push_back({currentKey, (currentName.isEmpty() ? currentKey : currentName) + QStringLiteral(" (not found)")});
    }
    view.help = view.missing
        ? QStringLiteral("This printer is not connected now. Switch it on and tap refresh, or pick another one.")
        : QStringLiteral("Not listed? Install the printer's driver on this computer (it comes on the CD or the maker's "
                         "website), then tap refresh.");
    return view;
}

std::optional<PrinterDevice> computerPickerChoice(
    const std::optional<PrinterStatus>& status, const QString& key, const QString& currentName, bool byName)
{
    if (key.isEmpty()) {
        return std::nullopt;
    }
    if (status) {
        for (const PrinterDevice& p : status->printers) {
            if (pickerKeyOf(p, byName) == key) {
                return p;
            }
        }
    }
    // The view adds at most one key from outside the list, the current printer's, so currentName
    // is the right name for it. A pick made before the list has loaded also ends here.
    return PrinterDevice{currentName, key, false};
}

QString printerDialogLine() { return QStringLiteral("This device chooses the printer in its own print dialog each time."); }

UsbPickerView usbPickerView(const AsyncState<std::vector<UsbPrinterPort>>& ports, const std::optional<PrinterStatus>& queues,
    const ReceiptPrinterSetup& setup)
{
    UsbPickerView view;
    view.value = setup.queue.trimmed();
    const std::vector<UsbPrinterPort> found = ports.value ? *ports.value : std::vector<UsbPrinterPort>{};
    bool matched = false;
    for (const UsbPrinterPort& port : found) {
        // Ports are keyed by path and queues by name, so one saved value can be compared with
        // both.
        view.entries.push_back({port.path, port.description + QStringLiteral(" (USB, no driver needed)")});
        matched = matched || port.path == view.value;
    }
    if (queues && queues->listed) {
        for (const PrinterDevice& q : queues->printers) {
            // File printers are left out here, not moved to the end as in computerPickerView.
            if (isFilePrinter(q.name)) {
                continue;
            }
            view.entries.push_back(
                {q.name, looksLikeReceiptPrinter(q.name) ? q.name + QStringLiteral(" (receipt printer)") : q.name});
            matched = matched || q.name == view.value;
        }
    }
    if (!view.value.isEmpty() && !matched) {
        // A saved path says little to a reader, so the saved printer name is shown instead; a
        // queue's value is already its name.
        const QString name = UsbPrinterPort::isPath(view.value) && !setup.printerName.isEmpty() ? setup.printerName : view.value;
        view.entries.push_back({view.value, name + QStringLiteral(" (not plugged in now)")});
    }
    const bool loading = !ports.value && !ports.error;
    view.placeholder = loading ? QStringLiteral("Looking for USB printers…") : QStringLiteral("Pick the receipt printer");
    // The error is tested first, so a failed search is reported even if a list is also present.
    if (ports.error) {
        view.help = QStringLiteral("Could not look for USB printers: ") + *ports.error;
    } else if (ports.value && ports.value->empty()) {
        view.help = QStringLiteral("No USB printer found. Plug the receipt printer in by USB, switch it on and tap refresh.");
    } else {
        view.help = QStringLiteral("A receipt printer shows up as \"USB Printing Support\" or by its own name.");
    }
    return view;
}

ReceiptPrinterSetup usbPickerChoice(
    const ReceiptPrinterSetup& setup, const QString& key, const std::vector<UsbPrinterPort>& ports)
{
    ReceiptPrinterSetup next = setup;
    // Ports go before the saved-key test, so picking the saved port again still takes its present
    // description.
    for (const UsbPrinterPort& port : ports) {
        if (port.path == key) {
            next.queue = key;
            next.printerName = port.description;
            return next;
        }
    }
    // The entry of a printer not plugged in keeps the name it was saved with.
    if (key == setup.queue.trimmed()) {
        return next;
    }
    next.queue = key;
    next.printerName = key;
    return next;
}

} // namespace pos
