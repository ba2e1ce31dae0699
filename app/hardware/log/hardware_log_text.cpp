/*
 * Formats the device log as plain text. hardwareLogText() writes the title, save time and header,
 * then adds each row through hardwareEventText(), which reads the stored keys back into labels.
 */
#include "hardware/log/hardware_log_text.h"

#include "hardware/log/hardware_device.h"
#include "hardware/log/hardware_outcome.h"

namespace pos {

QString hardwareLogStamp(const QDateTime& at) { return at.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

QString hardwareEventText(const HardwareEventRow& row)
{
    const QString gap = QStringLiteral("  ");
    // An unknown device key prints as "Label printer" and an unknown outcome as "FAILED", because
    // both keys go through their enums. The action is printed as stored.
    QString out = hardwareLogStamp(row.at) + gap + hardwareDeviceLabel(hardwareDeviceFrom(row.device)) + gap
        + hardwareOutcomeLabel(hardwareOutcomeFrom(row.outcome)).toUpper() + gap + row.action + QLatin1Char('\n');
    out += gap + row.message + QLatin1Char('\n');
    // A missing detail and an empty one are treated alike; splitting an empty text would otherwise
    // give one bare "  | " line.
    if (row.detail && !row.detail->isEmpty()) {
        // Empty pieces stay: a blank line inside a stack trace is part of it.
        for (const QString& piece : row.detail->split(QLatin1Char('\n'))) {
            // A detail of "a", an empty line and "b" gives three lines, the middle one with
            // nothing after the bar.
            out += QStringLiteral("  | ") + piece + QLatin1Char('\n');
        }
    }
    return out;
}

QString hardwareLogText(const QStringList& header, const std::vector<HardwareEventRow>& rows, const QDateTime& savedAt)
{
    QString out = QStringLiteral("Calvix POS - device log\n");
    out += QStringLiteral("Saved: ") + hardwareLogStamp(savedAt) + QLatin1Char('\n');
    for (const QString& line : header) {
        out += line + QLatin1Char('\n');
    }
    out += QLatin1Char('\n');
    if (rows.empty()) {
        out += QStringLiteral("Nothing logged yet.\n");
    }
    for (const HardwareEventRow& row : rows) {
        out += hardwareEventText(row) + QLatin1Char('\n');
    }
    return out;
}

} // namespace pos
