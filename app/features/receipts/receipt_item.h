#pragma once

#include <QString>

#include <variant>

namespace pos {

// A laid-out roll receipt is a flat list of these, drawn the same way by the
// ESC/POS encoder, the roll PDF and the on-screen preview.

enum class RAlign { left, center, right };

struct RText {
    QString text;
    RAlign align = RAlign::left;
    bool bold = false;
    bool big = false; // double width and height: half as many characters fit

    friend bool operator==(const RText&, const RText&) = default;
};

// The character repeated across the full width.
struct RRule {
    QChar character = u'-';

    friend bool operator==(const RRule&, const RRule&) = default;
};

// Where the shop logo goes.
struct RLogo {
    friend bool operator==(const RLogo&, const RLogo&) = default;
};

// A Code 128 barcode of the bill number.
struct RBarcode {
    QString data;

    friend bool operator==(const RBarcode&, const RBarcode&) = default;
};

using RItem = std::variant<RText, RRule, RLogo, RBarcode>;

} // namespace pos
