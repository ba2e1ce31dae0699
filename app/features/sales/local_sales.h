#pragma once

#include "features/sales/local_sale.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <optional>

namespace pos {

class AppDb;
class Connection;
class ResultRow;

// The till's stored sales that have an upload entry: with `pendingOnly`
// those still waiting for upload, else every one the server has not
// refused; with `since`, only those made at or after it. No order is
// promised. Reads on the database's background connection, so a cashier's
// statement never waits behind it.
QCoro::Task<QList<LocalSale>> loadLocalSales(AppDb& db, bool pendingOnly, std::optional<QDateTime> since = std::nullopt);

// The same read, on the worker. With `linesSince`, a sale made before it
// comes with its item count but no lines.
QList<LocalSale> readLocalSalesIn(Connection& c, bool pendingOnly, const std::optional<QDateTime>& since,
    const std::optional<QDateTime>& linesSince = std::nullopt);

// A sale's own fields from a row whose columns 1 to 5 are its invoice
// number, time, total, customer name and customer phone.
LocalSale localSaleOf(const ResultRow& r);

// Adds one payment row: several rows of one method code add up.
void addLocalPayment(QList<LocalPayment>& paid, const QString& method, qint64 amountMinor);

} // namespace pos
