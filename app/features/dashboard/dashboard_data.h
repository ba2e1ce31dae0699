#pragma once

#include "features/sales/local_sale.h"
#include "models/payment_method.h"
#include "models/payment_share.h"
#include "utils/json_fwd.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace pos {

// One day's takings.
struct DayFigures {
    qint64 salesMinor = 0;
    qint64 orders = 0;
    qint64 customers = 0;

    bool operator==(const DayFigures&) const = default;
};

// One point of a sales series: the first instant of the day, week (a
// Monday) or month it covers.
struct SalesPoint {
    QDateTime date;
    qint64 salesMinor = 0;

    bool operator==(const SalesPoint&) const = default;
};

struct DashBill {
    QString number;
    QDateTime placedAt; // local time
    QString customer;
    qint64 items = 0;
    qint64 totalMinor = 0;
    // None: the bill was not paid.
    std::optional<PaymentMethod> payment;

    bool operator==(const DashBill&) const = default;
};

struct DashTopProduct {
    QString variantId;
    QString name;
    qint64 quantity = 0;
    qint64 salesMinor = 0;

    bool operator==(const DashTopProduct&) const = default;
};

// Everything the dashboard shows: the branch's figures from the server, or
// this till's own when the server cannot be reached. Immutable; merging
// sales makes a new one.
struct DashboardData {
    bool fromServer = false;
    DayFigures today;
    DayFigures yesterday;
    // The business date "today" means.
    QDate date;
    qint64 inventoryValueMinor = 0;
    qint64 lowStockItems = 0;
    qint64 pendingReturns = 0;
    QList<SalesPoint> daily;
    QList<SalesPoint> weekly;
    QList<SalesPoint> monthly;
    // Today's takings by method, in the order the methods first appeared.
    QList<PaymentShare> todayPayments;
    QList<DashBill> recentBills;
    QList<DashTopProduct> topProducts;
    qint64 topProductsDays = 30;

    // How many bills and best sellers the till's own figures list.
    static constexpr qsizetype recentBillCount = 8;
    static constexpr qsizetype topProductCount = 5;

    bool operator==(const DashboardData&) const = default;

    // The server's answer; throws RecordFormatException when a key is
    // missing or of another type.
    static DashboardData fromJson(const Json& map);
    // The local starting point: empty series ending at `now`.
    static DashboardData empty(const QDateTime& now, qint64 inventoryValueMinor, qint64 lowStockItems);

    // These figures with sales of this till added.
    DashboardData withSales(const QList<LocalSale>& sales) const;

    // The Monday on or before `d`.
    static QDate weekStart(QDate d);
    // The 1st of the month `back` months before the month of `d`.
    static QDate monthStart(QDate d, int back = 0);
};

// "cash", "card", "upi", "split" as themselves, any other code as other,
// none as none. Exact: "Card" is other.
std::optional<PaymentMethod> paymentMethodOf(const std::optional<QString>& code);

// The method a sale was paid by: none without payments, its one code's
// method, or split for two codes or more.
std::optional<PaymentMethod> paymentMethodOf(const QList<LocalPayment>& payments);

// Each point's sales, in order: the sums a series is added up in.
QList<qint64> salesAmountsOf(const QList<SalesPoint>& points);

} // namespace pos
