/*
 * Turns short lists of numbers into value and label pairs for the settings drop-downs. withValue
 * then fits a value from outside such a list into its place.
 */
#include "pages/settings/settings_options.h"

#include <algorithm>

namespace pos {

QString minutesLabel(int minutes)
{
    return minutes == 1 ? QStringLiteral("1 minute") : QString::number(minutes) + QStringLiteral(" minutes");
}

QString secondsLabel(int seconds)
{
    if (seconds < 60) {
        return QString::number(seconds) + QStringLiteral(" seconds");
    }
    if (seconds == 60) {
        return QStringLiteral("1 minute");
    }
    return QString::number(seconds / 60) + QStringLiteral(" minutes");
}

namespace {

// Keeps the order given. withValue relies on that order being ascending, so new choices belong in
// their numeric place.
std::vector<IntOption> optionsOf(std::initializer_list<int> values, QString (*labelOf)(int))
{
    std::vector<IntOption> out;
    for (int v : values) {
        out.emplace_back(v, labelOf(v));
    }
    return out;
}

QString percentLabel(int percent) { return QString::number(percent) + QLatin1Char('%'); }
QString countLabel(int count) { return QString::number(count); }

} // namespace

std::vector<IntOption> gstRateOptions() { return optionsOf({0, 5, 12, 18, 28}, percentLabel); }
std::vector<IntOption> idleLockOptions() { return optionsOf({1, 2, 5, 10, 15, 30}, minutesLabel); }
std::vector<IntOption> pinAttemptOptions() { return optionsOf({3, 5, 10}, countLabel); }
std::vector<IntOption> lockoutOptions() { return optionsOf({30, 60, 300}, secondsLabel); }
std::vector<IntOption> syncIntervalOptions() { return optionsOf({1, 5, 15, 30}, minutesLabel); }

std::vector<IntOption> withValue(std::vector<IntOption> options, int value, QString (*labelOf)(int))
{
    // A value already present returns the options unchanged, so there is no duplicate entry.
    const bool held = std::any_of(options.begin(), options.end(), [value](const IntOption& o) { return o.first == value; });
    if (!held) {
        // Inserts before the first larger value: 3 goes before 5 in {1, 2, 5, 10, 15, 30}. With no
        // larger value, as for 60, find_if gives end() and the entry goes last.
        const auto at = std::find_if(options.begin(), options.end(), [value](const IntOption& o) { return o.first > value; });
        options.insert(at, {value, labelOf(value)});
    }
    return options;
}

} // namespace pos
