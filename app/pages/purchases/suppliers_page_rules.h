#pragma once

#include "models/supplier.h"

#include <QList>
#include <QSize>
#include <QString>
#include <exception>
#include <optional>

namespace pos::supplierspage {

// The table's text when it holds no suppliers: a failed latest read says
// why (a 403 is the feature switched off, anything else the connection),
// else it is still loading, or nothing matched.
QString emptyText(bool failed, const std::exception_ptr& failure, bool loaded);

// "Showing 1 - 100 of 250 suppliers", or "0 suppliers" with no rows.
QString footerText(qint64 rows, qint64 total);
// The pager strip stands only when the list holds fewer rows than it counts.
bool showsPager(qint64 rows, qint64 total);

// The supplier shown: the chosen one while it is listed, else the first.
std::optional<QString> shownSupplierId(const QList<Supplier>& listed, const std::optional<QString>& chosen);

// What stops a cashier without the right: adding or changing.
QString notAllowedText(bool adding);

// The list and the detail side by side from this space on, both inclusive.
constexpr QSize wideFrom{1100, 700};
// The search field and the add button on one line from this width on.
constexpr int searchOneLineFrom = 560;

} // namespace pos::supplierspage
