/*
 * Picks a printer from a list by id or, with none given, by name. Receipt and label printers share
 * pick() and differ only in the name test they pass to it.
 */
#include "hardware/printer/printer_choice.h"

#include <QStringList>

namespace pos {

namespace {

// Only the name is lowered, so the keywords must be written in lower case. They match anywhere in
// the name.
bool containsAny(const QString& name, const QStringList& keywords)
{
    const QString lower = name.toLower();
    for (const QString& k : keywords) {
        if (lower.contains(k)) {
            return true;
        }
    }
    return false;
}

// With no id, each pass over the list is a weaker choice than the one before. Given "Print to PDF"
// as the default, "Office" and "Label 1", the label test picks "Label 1"; without that one,
// "Office" is taken as the first real printer.
std::optional<PrinterDevice> pick(
    const std::vector<PrinterDevice>& printers, const QString& printerId, bool (*looksRight)(const QString&))
{
    if (!printerId.isEmpty()) {
        for (const PrinterDevice& p : printers) {
            if (p.id == printerId) {
                return p;
            }
        }
        // File printers are filtered out only below, so one chosen by its id is still returned.
        return std::nullopt;
    }
    std::vector<PrinterDevice> real;
    for (const PrinterDevice& p : printers) {
        if (!isFilePrinter(p.name)) {
            real.push_back(p);
        }
    }
    for (const PrinterDevice& p : real) {
        if (looksRight(p.name)) {
            return p;
        }
    }
    for (const PrinterDevice& p : real) {
        if (p.isDefault) {
            return p;
        }
    }
    if (!real.empty()) {
        return real.front();
    }
    return std::nullopt;
}

} // namespace

bool isFilePrinter(const QString& name)
{
    static const QStringList keywords{
        "print to file", "to pdf", "pdf printer", "cups-pdf", "adobe pdf", "xps document writer", "onenote", "fax"};
    return containsAny(name, keywords);
}

bool looksLikeLabelPrinter(const QString& name)
{
    static const QStringList keywords{"godex", "tsc", "zebra", "xprinter", "tvs lp", "argox", "citizen cl", "honeywell pc",
        "intermec", "datamax", "sato", "brother ql", "dymo", "label"};
    return containsAny(name, keywords);
}

// Checked apart from the label test: "Thermal Label" passes both.
bool looksLikeReceiptPrinter(const QString& name)
{
    static const QStringList keywords{"receipt", "thermal", "pos-58", "pos-80", "pos58", "pos80", "pos 58", "pos 80", "tm-",
        "tm t", "tvs rp", "rp-3", "rp3", "xp-58", "xp-80", "xp58", "xp80", "rongta", "posiflex", "sewoo", "srp-", "citizen ct",
        "everycom"};
    return containsAny(name, keywords);
}

std::optional<PrinterDevice> pickReceiptPrinter(const std::vector<PrinterDevice>& printers, const QString& printerId)
{
    return pick(printers, printerId, &looksLikeReceiptPrinter);
}

std::optional<PrinterDevice> pickLabelPrinter(const std::vector<PrinterDevice>& printers, const QString& printerId)
{
    return pick(printers, printerId, &looksLikeLabelPrinter);
}

} // namespace pos
