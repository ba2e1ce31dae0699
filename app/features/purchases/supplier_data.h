#pragma once

#include "models/supplier.h"
#include "utils/json_fwd.h"

#include <QList>
#include <QString>
#include <QTimeZone>

namespace pos {

// The suppliers of one read of the list, in the server's order, and how
// many suppliers the footer counts: all of them for a blank search, else
// the rows returned.
struct SupplierList {
    QList<Supplier> suppliers;
    qint64 total = 0;
};

// A supplier object of the list or of the detail answer. Dates are shown in
// `zone` (the till's own by default). A missing or mistyped required key, or
// a date that does not parse, fails with a RecordFormatException.
Supplier supplierFromJson(const Json& object, const QTimeZone& zone = QTimeZone::systemTimeZone());

// The list answer ("suppliers" and "counts" "all", both required) for the
// search text it was asked with.
SupplierList supplierListFromJson(const Json& answer, const QString& query, const QTimeZone& zone = QTimeZone::systemTimeZone());

} // namespace pos
