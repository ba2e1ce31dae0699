/*
 * Reads the backend's report answer into plain structs and words the change between two periods.
 * ReportData::fromJson() goes through the answer section by section, with small helpers for times,
 * days and payment codes, and the totals parser serves both the current and the previous period.
 * The result is local until everything has been read, so an exception leaves no half-filled report
 * behind.
 */
#include "features/reports/report_data.h"

#include "utils/json.h"
#include "utils/json_reader.h"

#include <algorithm>

namespace pos {

namespace {

using detail::JsonReader;

// Only date and time to the second count; fractions and a zone are dropped
// and the rest read as the till's own wall clock, as the branch sold it.
QDateTime reportWallClock(const QString& text)
{
    // Nineteen characters cover yyyy-MM-ddTHH:mm:ss: "2025-03-01T09:30:00.250Z" is cut to
    // "2025-03-01T09:30:00".
    const QString head = text.size() > 19 ? text.left(19) : text;
    QDateTime at = QDateTime::fromString(head, Qt::ISODate);
    if (!at.isValid()) {
        // A text that reads only as a day stands for the start of that day.
        const QDate day = QDate::fromString(head, Qt::ISODate);
        if (day.isValid()) {
            at = day.startOfDay();
        }
    }
    if (!at.isValid()) {
        throw RecordFormatException("A report trend point has an unreadable start: " + text.toStdString());
    }
    // A short text such as "2025-03-01T09:30Z" keeps its zone through the cut. Rebuilding from
    // date and time makes it 09:30 local without converting, where toLocalTime() would shift the
    // hour.
    return QDateTime(at.date(), at.time(), Qt::LocalTime);
}

// The match is exact and case-sensitive. A code not listed here becomes "other" instead of
// refusing the report, so a new payment method does not stop the page.
PaymentMethod reportMethod(const QString& code)
{
    if (code == QLatin1String("cash")) {
        return PaymentMethod::cash;
    }
    if (code == QLatin1String("card")) {
        return PaymentMethod::card;
    }
    if (code == QLatin1String("upi")) {
        return PaymentMethod::upi;
    }
    if (code == QLatin1String("split")) {
        return PaymentMethod::split;
    }
    return PaymentMethod::other;
}

QDate reportDay(const JsonReader& r, const char* key)
{
    const QString text = r.text(key);
    // The first ten characters are the day, so "2025-03-31T00:00:00Z" gives 31 March whatever the
    // till's zone.
    const QDate day = QDate::fromString(text.left(10), Qt::ISODate);
    if (!day.isValid()) {
        r.fail(key, "is not an ISO-8601 day");
    }
    return day;
}

} // namespace

ReportTotals ReportTotals::fromJson(const Json& json)
{
    const JsonReader r(json, "report totals");
    ReportTotals t;
    t.orders = r.integer("orders", kMaxCount);
    t.items = r.integer("items", kMaxCount);
    // Required by the answer's shape, though the page does not show them.
    r.integer("subtotal_minor", kMaxAmountMinor);
    r.integer("discount_minor", kMaxAmountMinor);
    t.taxMinor = r.integer("tax_minor", kMaxAmountMinor);
    t.salesMinor = r.integer("sales_minor", kMaxAmountMinor);
    t.grossProfitMinor = r.integer("gross_profit_minor", kMaxAmountMinor);
    t.avgBillMinor = r.integer("avg_bill_minor", kMaxAmountMinor);
    return t;
}

ReportData ReportData::fromJson(const Json& json)
{
    const JsonReader r(json, "report");
    ReportData d;
    const Json& trend = r.object("trend");
    const JsonReader t(trend, "report trend");
    // Only "hour" makes the trend hourly; a missing or different unit leaves it false.
    d.hourly = t.optText("unit").value_or(QString()) == QLatin1String("hour");
    d.trend = t.objects<TrendPoint>("points", [](const Json& e) {
        const JsonReader p(e, "report trend point");
        return TrendPoint{reportWallClock(p.text("start")), p.integer("sales_minor", kMaxAmountMinor)};
    });
    d.branchName = r.optText("branch_name").value_or(QString());
    d.dateFrom = reportDay(r, "date_from");
    d.dateTo = reportDay(r, "date_to");
    const Json* totals = r.optObject("totals");
    const Json* previous = r.optObject("previous");
    // Both sections are needed and are checked before either pointer is used. When both are
    // missing, the error names "totals".
    if (!totals || !previous) {
        r.fail(totals ? "previous" : "totals", "is missing");
    }
    d.totals = ReportTotals::fromJson(*totals);
    d.previous = ReportTotals::fromJson(*previous);
    d.categories = r.objects<CategorySale>("categories", [](const Json& e) {
        const JsonReader c(e, "report category");
        return CategorySale{c.text("name"), c.integer("amount_minor", kMaxAmountMinor)};
    });
    const QList<std::pair<PaymentMethod, qint64>> modes
        = r.objects<std::pair<PaymentMethod, qint64>>("payment_modes", [](const Json& e) {
              const JsonReader m(e, "report payment mode");
              return std::pair{reportMethod(m.text("method")), m.integer("amount_minor", kMaxAmountMinor)};
          });
    // Merges repeated methods, keeping the place of the first and the amount of the last: cash
    // 100, upi 50, cash 70 becomes cash 70, upi 50. The amounts are not added up. The linear
    // search is cheap, as reportMethod() knows only five results.
    for (const auto& [method, amount] : modes) {
        auto same = std::find_if(d.paymentModes.begin(), d.paymentModes.end(),
            [m = method](const std::pair<PaymentMethod, qint64>& e) { return e.first == m; });
        if (same != d.paymentModes.end()) {
            same->second = amount;
        } else {
            d.paymentModes.append({method, amount});
        }
    }
    // Channels are kept as sent, in order and without merging. The net is read and not derived
    // from the other columns, so it can differ from what they add up to.
    d.channels = r.objects<ChannelRow>("channels", [](const Json& e) {
        const JsonReader c(e, "report channel");
        ChannelRow row;
        row.channel = c.text("channel");
        row.orders = c.integer("orders", kMaxCount);
        row.items = c.integer("items", kMaxCount);
        row.subtotalMinor = c.integer("subtotal_minor", kMaxAmountMinor);
        row.discountMinor = c.integer("discount_minor", kMaxAmountMinor);
        row.taxMinor = c.integer("tax_minor", kMaxAmountMinor);
        row.netMinor = c.integer("net_minor", kMaxAmountMinor);
        return row;
    });
    return d;
}

std::optional<QString> changeText(qint64 current, qint64 previous)
{
    // Zero would divide by zero, and a negative base would turn the sign of the change around.
    if (previous <= 0) {
        return std::nullopt;
    }
    // Worked in double so that small changes survive: 1001 against 1000 gives "0.1%", where
    // whole-number division would give 0. A fall from 800 to 0 gives "-100.0%".
    const double change = (double(current) - double(previous)) * 100.0 / double(previous);
    return QString::number(change, 'f', 1) + u'%';
}

} // namespace pos
