#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace pos {

// The one way every screen shows money and dates: "₹" right before the
// digits, Indian digit grouping (12,34,567), "-" before "₹" for negative
// amounts, and English day and month names whatever the PC's language.
class Fmt {
public:
    // Integer paise, with two decimals: 123456789 gives ₹12,34,567.89.
    static QString minor(qint64 paise);

    // Rupees already divided out of paise by a screen; display only.
    // Rounded half away from zero on the double's exact value, so 1.005
    // (stored just below the half) gives ₹1.00.
    static QString rupees(double rupees);
    // Whole rupees: 1234567.5 gives ₹12,34,568.
    static QString rupeesShort(double rupees);
    // Chart axes and stat cards: ₹1.2Cr, ₹1.5L, ₹2.5K, ₹999; no grouping.
    static QString rupeesCompact(double rupees);

    // "09:05 PM" and "Sun, 13 Dec 2026" of the date-time exactly as passed
    // (no time-zone conversion); empty for an invalid date-time.
    static QString time(const QDateTime& at);
    static QString date(const QDateTime& at);
};

// Reads typed rupees: up to nine digits, optionally "." and one or two
// digits of paise, commas anywhere ignored, surrounding white space trimmed.
// No sign and no symbol. Empty when the text is not such an amount.
std::optional<qint64> parseRupeesToMinor(const QString& text);

} // namespace pos
