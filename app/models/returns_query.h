#pragma once

#include <QString>

namespace pos {

// The filter of the returns lists: the search text as typed and a period
// code ("today", "7d", "30d", "90d", "all").
struct ReturnsQuery {
    QString query;
    QString period = QStringLiteral("30d");

    friend bool operator==(const ReturnsQuery&, const ReturnsQuery&) = default;
};

} // namespace pos
