#pragma once

#include <QList>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace pos {

// One label's size and how many stand side by side in a printed row.
struct LabelSize {
    double widthMm = 50;
    double heightMm = 25;
    // 1 or 2.
    int across = 1;
    double acrossGapMm = 2;

    // The sizes the size editors offer, one across with a 2 mm gap.
    static QList<LabelSize> presets();

    // A value that is not an object gives the default size; numbers are
    // clamped. A member of the wrong type throws std::invalid_argument,
    // so the whole setup it sits in falls back to its defaults.
    static LabelSize fromJson(const nlohmann::json& value);
    nlohmann::ordered_json toJson() const;

    double rowWidthMm() const { return across * widthMm + (across - 1) * acrossGapMm; }
    // "50 × 25 mm", "100 × 50 mm, 2 per row".
    QString label() const;
    // Same width and height; across and the gap do not count.
    bool sameLabel(const LabelSize& other) const { return widthMm == other.widthMm && heightMm == other.heightMm; }
    bool isPreset() const;

    LabelSize copyWith(std::optional<double> width, std::optional<double> height = std::nullopt,
        std::optional<int> acrossCount = std::nullopt, std::optional<double> gap = std::nullopt) const;

    bool operator==(const LabelSize&) const = default;
};

size_t qHash(const LabelSize& s, size_t seed = 0);

// Millimetres as the label texts write them: 50, 37.5, 50.25.
QString labelMmText(double mm);
// A decimal with a fractional part always: 2.0, 1.5.
QString labelDecimalText(double value);

} // namespace pos
