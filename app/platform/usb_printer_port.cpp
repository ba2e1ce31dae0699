/*
 * Takes a stored printer path apart, by text alone, into the node to open and the pair that
 * identifies the model.
 */
#include "platform/usb_printer_port.h"

#include <QRegularExpression>

namespace pos {

std::optional<QString> usbModel(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("vid_[0-9a-f]{4}&pid_[0-9a-f]{4}"));
    // Lower-casing first makes "VID_0416&PID_5011" and "vid_0416&pid_5011" give the same pair.
    const QRegularExpressionMatch m = re.match(text.toLower());
    if (!m.hasMatch()) {
        return std::nullopt;
    }
    return m.captured(0);
}

QString UsbPrinterPort::model() const { return usbModel(path).value_or(path); }

QString UsbPrinterPort::devicePathOf(const QString& path)
{
    // A Windows interface path is itself what is opened, "#" and all.
    if (!path.startsWith(QLatin1Char('/'))) {
        return path;
    }
    // "/dev/usb/lp0#vid_0416&pid_5011" becomes "/dev/usb/lp0"; a path without "#" stays whole.
    const qsizetype hash = path.indexOf(QLatin1Char('#'));
    return hash < 0 ? path : path.left(hash);
}

bool UsbPrinterPort::isPath(const QString& text)
{
    return text.startsWith(QStringLiteral("\\\\?\\")) || text.startsWith(QStringLiteral("/dev/"));
}

} // namespace pos
