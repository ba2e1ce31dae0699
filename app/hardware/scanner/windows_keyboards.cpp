/*
 * Parses a keyboard listing into ScannerDevice entries. decode() brings the possible JSON shapes
 * to one array, and the loop keeps objects that carry both a vendor and a product id, have a
 * fitting name and are the first with that pair of ids. The listing's order is kept, which matters
 * because ScannerStatus::active takes the first likely scanner. Invalid JSON throws, whereas an
 * unusable entry is just skipped.
 */
#include "hardware/scanner/windows_keyboards.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <stdexcept>

namespace pos {

namespace {

QJsonArray decode(const QString& text)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error == QJsonParseError::NoError) {
        // A single device arrives as a bare object, so it is wrapped to give the caller one shape.
        return doc.isArray() ? doc.array() : QJsonArray{doc.object()};
    }
    // A lone value (a text, a number) is not a document; as one element of
    // an array it is.
    const QJsonDocument wrapped = QJsonDocument::fromJson(QByteArray("[") + text.toUtf8() + "]");
    // The size check refuses text such as 1,2 that is valid only inside the added brackets. A lone
    // value gets through but is no object, so the caller skips it.
    if (wrapped.isArray() && wrapped.array().size() == 1) {
        return wrapped.array();
    }
    throw std::runtime_error("the answer is not valid JSON (" + error.errorString().toStdString() + ")");
}

// Missing or null reads as empty; other values as their text.
std::optional<QString> textOf(const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return std::nullopt;
    case QJsonValue::String:
        return v.toString();
    case QJsonValue::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double:
        // A number is written as an array and the brackets are cut off: [5] becomes 5] and then 5.
        return QString::fromUtf8(QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact).mid(1).chopped(1));
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    }
    return std::nullopt;
}

} // namespace

std::vector<ScannerDevice> parseWindowsKeyboards(const QString& output)
{
    std::vector<ScannerDevice> devices;
    // No output means no keyboards. Without this check decode() would throw on the empty text.
    if (output.trimmed().isEmpty()) {
        return devices;
    }
    // The id is put in capitals before matching, so capital hex digits are enough. An id with
    // VID_0C2E&PID_0B61 gives the key win:0c2e:0b61.
    static const QRegularExpression vidPattern(QStringLiteral("VID[_&]([0-9A-F]{4,8})"));
    static const QRegularExpression pidPattern(QStringLiteral("PID[_&]([0-9A-F]{4,8})"));
    QSet<QString> seen;
    for (const QJsonValue& entry : decode(output)) {
        if (!entry.isObject()) {
            continue;
        }
        const QJsonObject o = entry.toObject();
        const QString id = textOf(o.value(QStringLiteral("id"))).value_or(QString()).toUpper();
        const QRegularExpressionMatch vid = vidPattern.match(id);
        const QRegularExpressionMatch pid = pidPattern.match(id);
        if (!vid.hasMatch() || !pid.hasMatch()) {
            continue;
        }
        const QString vendor = vid.captured(1).toLower();
        const QString product = pid.captured(1).toLower();

        QString name = textOf(o.value(QStringLiteral("desc"))).value_or(QString()).trimmed();
        // The description reported by the device is preferred. "Keyboard" stands in only when the
        // name is missing or null; an empty name stays empty.
        if (name.isEmpty()) {
            name = textOf(o.value(QStringLiteral("name"))).value_or(QStringLiteral("Keyboard"));
        }
        const QString lower = name.toLower();
        // Checked before the ids are marked as seen, so a skipped entry does not hide a later one
        // with the same ids and a usable name.
        if (lower.endsWith(QLatin1String("consumer control")) || lower.endsWith(QLatin1String("system control"))
            || lower.contains(QLatin1String("mouse")) || lower.contains(QLatin1String("touchpad"))) {
            continue;
        }
        // The start of the Bluetooth HID service UUID; an id without it counts as USB.
        const bool bluetooth = id.contains(QLatin1String("{00001124"));
        const QString key = QStringLiteral("win:%1:%2").arg(vendor, product);
        // The key has no serial number, so two units of the same model become one entry under the
        // first one's name.
        if (seen.contains(key)) {
            continue;
        }
        seen.insert(key);
        devices.push_back(ScannerDevice{key, name, bluetooth ? QStringLiteral("Bluetooth") : QStringLiteral("USB"),
            looksLikeScanner(name, vendor.toUInt(nullptr, 16))});
    }
    return devices;
}

} // namespace pos
