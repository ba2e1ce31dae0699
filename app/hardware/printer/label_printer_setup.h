#pragma once

#include "hardware/printer/label_size.h"

#include <QString>
#include <optional>

namespace pos {

// How labels reach the printer.
enum class LabelConnection {
    system, // a label PDF through the print service
    network, // printer-language bytes over TCP
    queue, // printer-language bytes as a raw job of a print queue
};

enum class LabelLanguage { tspl, zpl, ezpl };

enum class LabelMedia {
    printer, // as set on the printer: no media command
    ribbon, // thermal transfer
    thermal, // direct thermal
};

QString labelConnectionName(LabelConnection c);
QString labelConnectionLabel(LabelConnection c);
QString labelLanguageName(LabelLanguage l);
QString labelLanguageLabel(LabelLanguage l);
QString labelMediaName(LabelMedia m);
QString labelMediaLabel(LabelMedia m);

// This till's label printer, stored as the device preference
// "label_printer" (one JSON object).
struct LabelPrinterSetup {
    static constexpr const char* prefKey = "label_printer";

    LabelConnection connection = LabelConnection::system;
    LabelLanguage language = LabelLanguage::tspl;
    QString host;
    int port = 9100;
    QString queue;
    // 203 or 300.
    int dpi = 203;
    // 1 to 15.
    int darkness = 8;
    // Whole millimetres between labels on the roll, 0 to 10.
    int gapMm = 2;
    // The print service's id of the chosen printer; empty picks one.
    QString printerId;
    QString printerName;
    LabelMedia media = LabelMedia::printer;
    LabelSize labelSize;
    // Print offsets in millimetres, -10 to 10.
    double shiftXMm = 0;
    double shiftYMm = 0;

    // Never fails: no text, bad text or a key of the wrong type gives the
    // defaults, so labels can still be printed. Ranges are enforced here
    // only.
    static LabelPrinterSetup fromJsonString(const std::optional<QString>& text);
    // Compact JSON, keys in a fixed order, decimals with a fractional part.
    QString toJsonString() const;

    // Fields replaced as given: no clamping, no trimming.
    struct Changes {
        std::optional<LabelConnection> connection = std::nullopt;
        std::optional<LabelLanguage> language = std::nullopt;
        std::optional<QString> host = std::nullopt;
        std::optional<int> port = std::nullopt;
        std::optional<QString> queue = std::nullopt;
        std::optional<int> dpi = std::nullopt;
        std::optional<int> darkness = std::nullopt;
        std::optional<int> gapMm = std::nullopt;
        std::optional<QString> printerId = std::nullopt;
        std::optional<QString> printerName = std::nullopt;
        std::optional<LabelMedia> media = std::nullopt;
        std::optional<LabelSize> labelSize = std::nullopt;
        std::optional<double> shiftXMm = std::nullopt;
        std::optional<double> shiftYMm = std::nullopt;
    };
    LabelPrinterSetup copyWith(const Changes& changes) const;

    bool isComplete() const;
    // One line for the cashier.
    QString describe() const;
    // One line for the device log and error details.
    QString technical() const;

    bool operator==(const LabelPrinterSetup& o) const { return toJsonString() == o.toJsonString(); }
};

size_t qHash(const LabelPrinterSetup& s, size_t seed = 0);

} // namespace pos
