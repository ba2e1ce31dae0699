/*
 * Builds the result of a scanner search, picks the scanner in use from it and describes it in
 * text. listed() sets ok and failed() sets error, never both, and scannerFacts tells the cases
 * apart by these two fields.
 */
#include "hardware/scanner/scanner_status.h"

#include <QStringList>

namespace pos {

ScannerStatus ScannerStatus::listed(std::vector<ScannerDevice> devices)
{
    ScannerStatus s;
    s.ok = true;
    s.devices = std::move(devices);
    return s;
}

ScannerStatus ScannerStatus::failed(QString error)
{
    ScannerStatus s;
    s.error = std::move(error);
    return s;
}

std::optional<ScannerDevice> ScannerStatus::active(const std::optional<QString>& preferredId) const
{
    if (preferredId) {
        for (const ScannerDevice& d : devices) {
            // The preferred device wins even if isScanner is false. If it is not in the list, the
            // choice falls to the first likely scanner in list order.
            if (d.id == *preferredId) {
                return d;
            }
        }
    }
    for (const ScannerDevice& d : devices) {
        if (d.isScanner) {
            return d;
        }
    }
    return std::nullopt;
}

QString scannerFacts(const ScannerStatus& status, const std::optional<QString>& preferredId)
{
    QStringList lines;
    lines << QStringLiteral("Picked in Settings: ") + preferredId.value_or(QStringLiteral("none"));
    if (status.error) {
        lines << *status.error;
    }
    if (status.ok) {
        if (status.devices.empty()) {
            lines << QStringLiteral("Keyboard-type devices plugged in: none");
        } else {
            QStringList entries;
            for (const ScannerDevice& d : status.devices) {
                // One line might read "Scanner X (USB, win:0c2e:0b61, looks like a scanner)". The
                // single arg() call leaves a percent sign in a device name alone.
                entries << QStringLiteral("%1 (%2, %3%4)")
                               .arg(d.name, d.connection, d.id,
                                   d.isScanner ? QStringLiteral(", looks like a scanner") : QString());
            }
            lines << QStringLiteral("Keyboard-type devices plugged in: ") + entries.join(QStringLiteral("; "));
        }
    } else if (!status.error) {
        // Reached with neither ok nor an error, as unsupported() returns. A failed search has
        // already added its error above.
        lines << QStringLiteral("This kind of device cannot list scanners.");
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace pos
