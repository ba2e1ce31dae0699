/*
 * Turns the label printer setup into the JSON text kept as a device preference and back, and words
 * it for people. toJsonString() writes each enum through its name function, and fromJsonString()
 * hands the same functions to the reader, so both directions rest on one set of names. Clamping
 * happens on reading alone: a setup changed through copyWith() can hold values outside the ranges
 * until it is stored and read back. Equality and hashing both work on the JSON text, so that text
 * also decides when two setups count as the same.
 */
#include "hardware/printer/label_printer_setup.h"

#include "hardware/printer/printer_setup_reader.h"

#include <QHash>
#include <QStringList>
#include <algorithm>

namespace pos {

namespace {

// The candidates handed to the reader with the matching name function. An enum value left out here
// could still be written by toJsonString() but would not be offered when reading.
constexpr LabelConnection kConnections[] = {LabelConnection::system, LabelConnection::network, LabelConnection::queue};
constexpr LabelLanguage kLanguages[] = {LabelLanguage::tspl, LabelLanguage::zpl, LabelLanguage::ezpl};
constexpr LabelMedia kMedia[] = {LabelMedia::printer, LabelMedia::ribbon, LabelMedia::thermal};

QString quotedQueue(const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

} // namespace

// The stored spelling, also used in the device log line. Changing a string here affects setups
// already saved under the old one. The return after the switch answers for a value outside the
// enum with the default connection.
QString labelConnectionName(LabelConnection c)
{
    switch (c) {
    case LabelConnection::system:
        return QStringLiteral("system");
    case LabelConnection::network:
        return QStringLiteral("network");
    case LabelConnection::queue:
        return QStringLiteral("queue");
    }
    return QStringLiteral("system");
}

// Text for people, kept apart from the stored name so that it can be reworded without touching
// saved setups. A value outside the enum gives an empty string.
QString labelConnectionLabel(LabelConnection c)
{
    switch (c) {
    case LabelConnection::system:
        return QStringLiteral("Through the printer driver (any printer)");
    case LabelConnection::network:
        return QStringLiteral("Direct to a network label printer");
    case LabelConnection::queue:
        return QStringLiteral("Direct to a USB label printer");
    }
    return {};
}

// Stored as written here; describe() shows the same name in upper case, so "zpl" reads "ZPL".
QString labelLanguageName(LabelLanguage l)
{
    switch (l) {
    case LabelLanguage::tspl:
        return QStringLiteral("tspl");
    case LabelLanguage::zpl:
        return QStringLiteral("zpl");
    case LabelLanguage::ezpl:
        return QStringLiteral("ezpl");
    }
    return QStringLiteral("tspl");
}

QString labelLanguageLabel(LabelLanguage l)
{
    switch (l) {
    case LabelLanguage::tspl:
        return QStringLiteral("TSPL (TSC, Xprinter, TVS, most others)");
    case LabelLanguage::zpl:
        return QStringLiteral("ZPL (Zebra and printers like it)");
    case LabelLanguage::ezpl:
        return QStringLiteral("EZPL (Godex)");
    }
    return {};
}

QString labelMediaName(LabelMedia m)
{
    switch (m) {
    case LabelMedia::printer:
        return QStringLiteral("printer");
    case LabelMedia::ribbon:
        return QStringLiteral("ribbon");
    case LabelMedia::thermal:
        return QStringLiteral("thermal");
    }
    return QStringLiteral("printer");
}

QString labelMediaLabel(LabelMedia m)
{
    switch (m) {
    case LabelMedia::printer:
        return QStringLiteral("As set on the printer");
    case LabelMedia::ribbon:
        return QStringLiteral("Paper labels with a ribbon");
    case LabelMedia::thermal:
        return QStringLiteral("Heat-sensitive labels, no ribbon");
    }
    return {};
}

// The lambda does the reading field by field, each with its own fallback. LabelSize::fromJson()
// can throw in the middle of it, which gives up the fields read so far as well.
LabelPrinterSetup LabelPrinterSetup::fromJsonString(const std::optional<QString>& stored)
{
    return PrinterSetupReader::read<LabelPrinterSetup>(stored, [](const PrinterSetupReader& r) {
        LabelPrinterSetup s;
        s.connection = r.pick(kConnections, &labelConnectionName, "connection", LabelConnection::system);
        s.language = r.pick(kLanguages, &labelLanguageName, "language", LabelLanguage::tspl);
        s.host = r.text("host");
        // Not clamped, unlike darkness and the gap. A port of zero or less is kept as read, and
        // isComplete() then turns the network setup down.
        s.port = r.whole("port", 9100);
        s.queue = r.text("queue");
        const auto* dpi = r.field("dpi");
        // Compared as a double, so both 300 and 300.0 give 300. Any other number, such as 600, and
        // a value that is not a number give 203 without throwing.
        s.dpi = dpi && dpi->is_number() && dpi->get<double>() == 300 ? 300 : 203;
        // A stored 20 becomes 15 and a stored 0 becomes 1.
        s.darkness = std::clamp(r.whole("darkness", 8), 1, 15);
        s.gapMm = std::clamp(r.whole("gap_mm", 2), 0, 10);
        s.printerId = r.text("printer_id");
        s.printerName = r.text("printer_name");
        s.media = r.pick(kMedia, &labelMediaName, "media", LabelMedia::printer);
        // When the reader finds no such field, the size keeps its defaults, 50 × 25 mm and one
        // across.
        if (const auto* size = r.field("label_size")) {
            s.labelSize = LabelSize::fromJson(*size);
        }
        // A stored -12.5 becomes -10.0. The same limits hold for y.
        s.shiftXMm = std::clamp(r.decimal("shift_x_mm", 0), -10.0, 10.0);
        s.shiftYMm = std::clamp(r.decimal("shift_y_mm", 0), -10.0, 10.0);
        return s;
    });
}

// ordered_json keeps the order of insertion, so the order of these statements is the order of the
// keys. operator== and qHash() use this text: a new field that is not written here would neither
// be saved nor make two setups differ.
QString LabelPrinterSetup::toJsonString() const
{
    nlohmann::ordered_json j;
    j["connection"] = labelConnectionName(connection).toStdString();
    j["language"] = labelLanguageName(language).toStdString();
    j["host"] = host.toStdString();
    j["port"] = port;
    j["queue"] = queue.toStdString();
    j["dpi"] = dpi;
    j["darkness"] = darkness;
    j["gap_mm"] = gapMm;
    j["printer_id"] = printerId.toStdString();
    j["printer_name"] = printerName.toStdString();
    j["media"] = labelMediaName(media).toStdString();
    j["label_size"] = labelSize.toJson();
    // A shift of -0.0 is written as 0.0.
    j["shift_x_mm"] = shiftXMm == 0 ? 0.0 : shiftXMm;
    // Equality compares this text, so writing "-0.0" in one setup and "0.0" in the other would
    // make two equal shifts differ.
    j["shift_y_mm"] = shiftYMm == 0 ? 0.0 : shiftYMm;
    return QString::fromStdString(j.dump());
}

// An unset member keeps the current value. An empty string is a set value, so passing one for the
// queue or the printer id clears it.
LabelPrinterSetup LabelPrinterSetup::copyWith(const Changes& c) const
{
    LabelPrinterSetup s = *this;
    s.connection = c.connection.value_or(connection);
    s.language = c.language.value_or(language);
    s.host = c.host.value_or(host);
    s.port = c.port.value_or(port);
    s.queue = c.queue.value_or(queue);
    s.dpi = c.dpi.value_or(dpi);
    s.darkness = c.darkness.value_or(darkness);
    s.gapMm = c.gapMm.value_or(gapMm);
    s.printerId = c.printerId.value_or(printerId);
    s.printerName = c.printerName.value_or(printerName);
    s.media = c.media.value_or(media);
    s.labelSize = c.labelSize.value_or(labelSize);
    s.shiftXMm = c.shiftXMm.value_or(shiftXMm);
    s.shiftYMm = c.shiftYMm.value_or(shiftYMm);
    return s;
}

// Tells whether the setup names enough to reach a printer. Blanks alone do not count as a host or
// queue. The system connection needs nothing, since an empty printer id means one is picked.
bool LabelPrinterSetup::isComplete() const
{
    switch (connection) {
    case LabelConnection::network:
        return !host.trimmed().isEmpty() && port > 0;
    case LabelConnection::queue:
        return !queue.trimmed().isEmpty();
    case LabelConnection::system:
        return true;
    }
    return true;
}

// The port is shown only when it differs from the default: host "labels" with ZPL reads "labels
// (ZPL)" on port 9100 and "labels:9101 (ZPL)" on port 9101.
QString LabelPrinterSetup::describe() const
{
    const QString lang = labelLanguageName(language).toUpper();
    switch (connection) {
    case LabelConnection::network: {
        QString out = host.trimmed();
        if (port != 9100) {
            out += QLatin1Char(':') + QString::number(port);
        }
        return out + QStringLiteral(" (") + lang + QLatin1Char(')');
    }
    case LabelConnection::queue:
        return queue.trimmed() + QStringLiteral(" (") + lang + QStringLiteral(", USB)");
    case LabelConnection::system:
        break;
    }
    return printerName.isEmpty() ? QStringLiteral("System printer (picked automatically)") : printerName;
}

// Joins the parts with commas. A queue named Front with default settings gives: connection queue,
// printer "Front", labels 50 × 25 mm, language tspl, media printer, 203 dpi, darkness 8, gap 2 mm.
QString LabelPrinterSetup::technical() const
{
    QStringList parts{QStringLiteral("connection ") + labelConnectionName(connection)};
    switch (connection) {
    case LabelConnection::queue:
        parts << QStringLiteral("printer ") + quotedQueue(queue.trimmed());
        break;
    case LabelConnection::network:
        parts << QStringLiteral("address ") + host.trimmed() + QLatin1Char(':') + QString::number(port);
        break;
    case LabelConnection::system:
        parts << QStringLiteral("printer ")
                + (printerId.isEmpty() ? QStringLiteral("automatic")
                                       : quotedQueue(printerName) + QStringLiteral(" (") + printerId + QLatin1Char(')'));
        break;
    }
    QString labels = QStringLiteral("labels ") + labelSize.label();
    // The gap between labels matters only with two in a row, as in "labels 50 × 25 mm, 2 per row
    // (2.0 mm apart)".
    if (labelSize.across >= 2) {
        labels += QStringLiteral(" (") + labelDecimalText(labelSize.acrossGapMm) + QStringLiteral(" mm apart)");
    }
    parts << labels;
    // These settings belong to printer-language jobs; the system connection prints a PDF, so they
    // are left out there.
    if (connection != LabelConnection::system) {
        parts << QStringLiteral("language ") + labelLanguageName(language);
        parts << QStringLiteral("media ") + labelMediaName(media);
        parts << QString::number(dpi) + QStringLiteral(" dpi");
        parts << QStringLiteral("darkness ") + QString::number(darkness);
        parts << QStringLiteral("gap ") + QString::number(gapMm) + QStringLiteral(" mm");
        if (shiftXMm != 0 || shiftYMm != 0) {
            parts << QStringLiteral("shift x ") + labelDecimalText(shiftXMm) + QStringLiteral(" mm, y ")
                    + labelDecimalText(shiftYMm) + QStringLiteral(" mm");
        }
    }
    return parts.join(QStringLiteral(", "));
}

// Hashes the text that operator== compares, so equal setups get equal hashes, as QHash requires.
size_t qHash(const LabelPrinterSetup& s, size_t seed) { return qHash(s.toJsonString(), seed); }

} // namespace pos
