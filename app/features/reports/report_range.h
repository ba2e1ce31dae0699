#pragma once

#include "core/providers/notifier.h"
#include "core/providers/provider_container.h"

#include <QDate>
#include <QString>
#include <optional>

namespace pos {

// The period a report covers: one of the chips ("Today", "7 Days", "30 Days",
// "This Month") or two days picked by hand.
struct ReportRange {
    std::optional<int> chip;
    std::optional<QDate> start;
    std::optional<QDate> end;

    static ReportRange ofChip(int index) { return ReportRange{index, std::nullopt, std::nullopt}; }
    static ReportRange between(QDate start, QDate end) { return ReportRange{std::nullopt, start, end}; }

    // "today", "7d", "30d", "month"; none for days picked by hand.
    std::optional<QString> periodCode() const;

    bool operator==(const ReportRange&) const = default;
};

// Holds the page's range; every choice is passed on, the same one again too,
// so choosing a chip fetches again.
class ReportRangeNotifier : public StateNotifier<ReportRange> {
    Q_OBJECT
public:
    explicit ReportRangeNotifier(QObject* parent = nullptr) : StateNotifier(ReportRange::ofChip(2), parent) { }

    ReportRange chip(int index);
    ReportRange custom(QDate start, QDate end);
};

// While the reports page is open; it opens again on "30 Days".
extern const Provider<ReportRangeNotifier> reportRangeProvider;

} // namespace pos
