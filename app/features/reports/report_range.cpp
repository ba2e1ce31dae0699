/*
 * Turns a chosen chip into its period code, and makes each choice, by chip or by two days, both
 * the new state of the page and the value returned to the caller.
 */
#include "features/reports/report_range.h"

#include <array>

namespace pos {

std::optional<QString> ReportRange::periodCode() const
{
    static const std::array<const char*, 4> codes{"today", "7d", "30d", "month"};
    // An index outside 0 to 3 gives no code, just as days picked by hand do; index 2 gives "30d".
    if (!chip || *chip < 0 || *chip >= int(codes.size())) {
        return std::nullopt;
    }
    return QString::fromLatin1(codes[std::size_t(*chip)]);
}

ReportRange ReportRangeNotifier::chip(int index)
{
    ReportRange next = ReportRange::ofChip(index);
    setState(next);
    return next;
}

ReportRange ReportRangeNotifier::custom(QDate start, QDate end)
{
    ReportRange next = ReportRange::between(start, end);
    setState(next);
    return next;
}

const Provider<ReportRangeNotifier> reportRangeProvider = screenStateProvider<ReportRangeNotifier>("reportRangeProvider");

} // namespace pos
