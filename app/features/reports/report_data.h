#pragma once

#include "models/payment_method.h"
#include "utils/json_fwd.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace pos {

// The figures of one period. Money in paise.
struct ReportTotals {
    qint64 orders = 0;
    qint64 items = 0;
    qint64 taxMinor = 0;
    qint64 salesMinor = 0;
    qint64 grossProfitMinor = 0;
    qint64 avgBillMinor = 0;

    // Throws RecordFormatException when a key is missing or not an integer.
    static ReportTotals fromJson(const Json& json);

    bool operator==(const ReportTotals&) const = default;
};

struct TrendPoint {
    QDateTime start; // local wall-clock time of the bucket
    qint64 salesMinor = 0;

    bool operator==(const TrendPoint&) const = default;
};

struct CategorySale {
    QString name;
    qint64 amountMinor = 0;

    bool operator==(const CategorySale&) const = default;
};

struct ChannelRow {
    QString channel; // "pos", "online", "whatsapp", …
    qint64 orders = 0;
    qint64 items = 0;
    qint64 subtotalMinor = 0;
    qint64 discountMinor = 0;
    qint64 taxMinor = 0;
    qint64 netMinor = 0;

    bool operator==(const ChannelRow&) const = default;
};

// One report of the branch as the backend computed it.
struct ReportData {
    QString branchName;
    QDate dateFrom;
    QDate dateTo;
    ReportTotals totals;
    ReportTotals previous;
    bool hourly = false;
    QList<TrendPoint> trend;
    // The first is the top category.
    QList<CategorySale> categories;
    // In the answer's order; a later entry of the same method replaces the
    // amount of the earlier one in place.
    QList<std::pair<PaymentMethod, qint64>> paymentModes;
    QList<ChannelRow> channels;

    // The whole answer or nothing: throws RecordFormatException.
    static ReportData fromJson(const Json& json);

    bool operator==(const ReportData&) const = default;
};

// The change of a figure against the period before, "25.0%" or "-25.0%";
// none when there was nothing before to compare with.
std::optional<QString> changeText(qint64 current, qint64 previous);

} // namespace pos
