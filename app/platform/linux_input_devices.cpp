/*
 * Turns the text of the kernel's input device list into a compact JSON array with one record per
 * keyboard. Each block of text fills a fresh InputDevice line by line, and a block whose handlers
 * include the keyboard one becomes a record with a Windows-style id. Text without keyboards gives
 * an empty array.
 */
#include "platform/linux_input_devices.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringList>

namespace pos {

namespace {

constexpr unsigned busUsb = 0x03;
constexpr unsigned busBluetooth = 0x05;

struct InputDevice {
    unsigned bus = 0;
    QString vendor;
    QString product;
    QString name;
    QString phys;
    QString sysfs;
    QStringList handlers;
};

// Builds the id from the bus, then puts it in upper case, so hex digits match whatever their case
// in the source. USB vendor 05e0, product 1200 and phys usb-1/input0 give
// USB\VID_05E0&PID_1200\USB-1/INPUT0. Other buses use the sysfs path in place of vendor, product
// and phys.
QJsonObject recordOf(const InputDevice& d)
{
    QString id;
    if (d.bus == busUsb) {
        id = QStringLiteral("USB\\VID_%1&PID_%2\\%3").arg(d.vendor, d.product, d.phys);
    } else if (d.bus == busBluetooth) {
        id = QStringLiteral("BTHENUM\\{00001124-0000-1000-8000-00805F9B34FB}_VID&%1_PID&%2\\%3").arg(d.vendor, d.product, d.phys);
    } else {
        id = QStringLiteral("INPUT\\BUS_%1\\%2").arg(QString::number(d.bus, 16), d.sysfs);
    }
    QJsonObject record{{QStringLiteral("desc"), d.name}, {QStringLiteral("id"), id.toUpper()}};
    // A nameless device is left to the listing's "Keyboard".
    if (!d.name.isEmpty()) {
        record.insert(QStringLiteral("name"), d.name);
    }
    return record;
}

} // namespace

QString keyboardsFromInputDevices(const QString& devicesText)
{
    // A value is either a quoted string, which may hold spaces, or a run of non-space characters.
    static const QRegularExpression field(QStringLiteral("(\\w+)=(\"[^\"]*\"|\\S*)"));
    QJsonArray out;
    // Blocks are separated by blank lines; each line is "<letter>: <fields>".
    for (const QString& block : devicesText.split(QRegularExpression(QStringLiteral("\\n\\s*\\n")), Qt::SkipEmptyParts)) {
        InputDevice d;
        for (const QString& rawLine : block.split(QLatin1Char('\n'))) {
            const QString line = rawLine.trimmed();
            // Skips lines without a colon after the first letter, and guarantees that the reads at
            // 0 and 1 are in range.
            if (line.size() < 3 || line.at(1) != QLatin1Char(':')) {
                continue;
            }
            const QChar kind = line.at(0);
            const QString rest = line.mid(2).trimmed();
            if (kind == QLatin1Char('N') && rest.startsWith(QLatin1String("Name="))) {
                d.name = rest.mid(5).remove(QLatin1Char('"')).trimmed();
            } else if (kind == QLatin1Char('P') && rest.startsWith(QLatin1String("Phys="))) {
                d.phys = rest.mid(5);
            } else if (kind == QLatin1Char('S') && rest.startsWith(QLatin1String("Sysfs="))) {
                d.sysfs = rest.mid(6);
            } else if (kind == QLatin1Char('H') && rest.startsWith(QLatin1String("Handlers="))) {
                // Split into whole words, so the test for "kbd" below matches a handler of exactly
                // that name: "sysrq kbd event3" passes, "mouse0 event4" does not.
                d.handlers = rest.mid(9).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            } else if (kind == QLatin1Char('I')) {
                auto it = field.globalMatch(rest);
                while (it.hasNext()) {
                    const auto m = it.next();
                    if (m.captured(1) == QLatin1String("Bus")) {
                        // The bus is hex text, so "0003" becomes 3 and equals busUsb. Vendor and
                        // product stay text, which keeps their leading zeros for the id.
                        d.bus = m.captured(2).toUInt(nullptr, 16);
                    } else if (m.captured(1) == QLatin1String("Vendor")) {
                        d.vendor = m.captured(2);
                    } else if (m.captured(1) == QLatin1String("Product")) {
                        d.product = m.captured(2);
                    }
                }
            }
        }
        // The keyboard handler is what a keyboard-wedge scanner types through.
        if (!d.handlers.contains(QLatin1String("kbd"))) {
            continue;
        }
        out.append(recordOf(d));
    }
    return QString::fromUtf8(QJsonDocument(out).toJson(QJsonDocument::Compact));
}

} // namespace pos
