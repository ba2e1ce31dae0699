#pragma once

#include "core/db/sql_database.h"
#include "core/db/tables/kept_office_writes.h"
#include "support/await.h"

#include <QStringList>
#include <vector>

namespace pos::test {

// Runs a worker job to completion from a test; the job is a named
// parameter here, as the layer requires.
template <class F>
auto runNow(SqlDatabase& db, F fn)
{
    return await(db.run(fn));
}

template <class F>
auto transactNow(SqlDatabase& db, F fn)
{
    return await(db.transaction(fn));
}

// A new purchase order the office never answered, as the till keeps it.
inline KeptOfficeWriteRow keptPurchaseOrderWrite()
{
    KeptOfficeWriteRow write;
    write.write = QStringLiteral("POST /purchases");
    write.method = QStringLiteral("POST");
    write.path = QStringLiteral("/purchases");
    write.changeKey = QStringLiteral("k-1");
    write.bodyJson = QStringLiteral("{}");
    return write;
}

// One text field of each row, in order: what a test compares lists by.
template <class Row>
QStringList pluck(const std::vector<Row>& rows, QString Row::*field)
{
    QStringList out;
    for (const Row& r : rows) {
        out << r.*field;
    }
    return out;
}

} // namespace pos::test
