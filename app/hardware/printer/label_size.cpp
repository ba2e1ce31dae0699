/*
 * Reads and writes a label's size as JSON and puts millimetres into words. Reading clamps the
 * numbers, while copyWith() takes them as given. The two text helpers differ on whole numbers:
 * labelMmText() writes 2 and labelDecimalText() writes 2.0.
 */
#include "hardware/printer/label_size.h"

#include <QHash>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace pos {

namespace {

// A missing or null member gives the fallback, and another type throws. Numbers are pulled into
// range: a width of 500 with limits 10 and 110 gives 110.
double number(const nlohmann::json& obj, const char* key, double fallback, double low, double high)
{
    const auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) {
        return fallback;
    }
    if (!it->is_number()) {
        throw std::invalid_argument(std::string(key) + " is not a number");
    }
    return std::clamp(it->get<double>(), low, high);
}

} // namespace

QList<LabelSize> LabelSize::presets()
{
    return {LabelSize{50, 25, 1, 2}, LabelSize{38, 25, 1, 2}, LabelSize{100, 25, 1, 2}, LabelSize{100, 50, 1, 2},
        LabelSize{75, 50, 1, 2}};
}

LabelSize LabelSize::fromJson(const nlohmann::json& value)
{
    LabelSize s;
    if (!value.is_object()) {
        return s;
    }
    s.widthMm = number(value, "width_mm", 50, 10, 110);
    s.heightMm = number(value, "height_mm", 25, 10, 150);
    const auto across = value.find("across");
    // Only the number 2 gives two across. A 3 or the text "2" gives 1 and, unlike the other
    // members, does not throw.
    s.across = across != value.end() && across->is_number() && across->get<double>() == 2 ? 2 : 1;
    s.acrossGapMm = number(value, "across_gap_mm", 2, 0, 10);
    return s;
}

nlohmann::ordered_json LabelSize::toJson() const
{
    nlohmann::ordered_json j;
    // Doubles, so the stored text reads 50.0 as the other decimals do.
    j["width_mm"] = double(widthMm);
    j["height_mm"] = double(heightMm);
    j["across"] = across;
    j["across_gap_mm"] = double(acrossGapMm);
    return j;
}

QString LabelSize::label() const
{
    QString out = labelMmText(widthMm) + QStringLiteral(" × ") + labelMmText(heightMm) + QStringLiteral(" mm");
    if (across >= 2) {
        out += QStringLiteral(", ") + QString::number(across) + QStringLiteral(" per row");
    }
    return out;
}

// Goes by width and height alone, so 100 × 50 mm with two per row is still a preset.
bool LabelSize::isPreset() const
{
    const QList<LabelSize> all = presets();
    return std::any_of(all.begin(), all.end(), [this](const LabelSize& p) { return sameLabel(p); });
}

LabelSize LabelSize::copyWith(
    std::optional<double> width, std::optional<double> height, std::optional<int> acrossCount, std::optional<double> gap) const
{
    LabelSize s = *this;
    s.widthMm = width.value_or(widthMm);
    s.heightMm = height.value_or(heightMm);
    s.across = acrossCount.value_or(across);
    s.acrossGapMm = gap.value_or(acrossGapMm);
    return s;
}

size_t qHash(const LabelSize& s, size_t seed) { return qHashMulti(seed, s.widthMm, s.heightMm, s.across, s.acrossGapMm); }

QString labelMmText(double mm)
{
    // The cast to qint64 is defined only for finite values within its range, hence the checks
    // before it. 50.0 gives "50"; 37.5 takes the path below.
    if (std::isfinite(mm) && mm == std::trunc(mm) && std::abs(mm) < 1e15) {
        return QString::number(qint64(mm));
    }
    return QString::number(mm, 'g', QLocale::FloatingPointShortest);
}

QString labelDecimalText(double value)
{
    if (value == 0) {
        return QStringLiteral("0.0"); // never "-0.0"
    }
    QString out = QString::number(value, 'g', QLocale::FloatingPointShortest);
    // 2 becomes "2.0", while 1.5 and an exponent form such as 1e+20 stay as they are.
    if (!out.contains(QLatin1Char('.')) && !out.contains(QLatin1Char('e'))) {
        out += QStringLiteral(".0");
    }
    return out;
}

} // namespace pos
