/*
 * Turns order counts, amounts and one order's detail into the texts and the label and value rows
 * of the sales pages. These are free functions without shared state, so they can be called in any
 * order. Counts pass through ordersText and sharePercent into groupCaption, while amounts arrive
 * in minor units and go through Fmt::minor. The option lists pair a filter code with the label
 * shown for it.
 */
#include "pages/sales/sales_rules.h"

#include "models/sales_looks.h"
#include "utils/fmt.h"
#include "utils/shown_id.h"

#include <QLocale>

namespace pos::salespage {

// The locale is fixed, so month names and AM or PM read the same whatever language the machine is
// set to.
QString orderWhen(const QDateTime& at)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(at, QStringLiteral("d MMM yyyy, h:mm AP"));
}

QString subtitle(qint64 pending, qint64 waitingReturns)
{
    QString text = QStringLiteral("Orders of this branch");
    // Only with nothing waiting does the text name the channels; otherwise each waiting kind adds
    // its own part. With pending 2 and waitingReturns 1, the 2 bills come first and the 1 return
    // after them.
    if (pending <= 0 && waitingReturns <= 0) {
        return text + QStringLiteral(": counter, website and WhatsApp");
    }
    if (pending == 1) {
        text += QStringLiteral(" · 1 bill is waiting to upload and not listed yet");
    } else if (pending > 1) {
        text += QStringLiteral(" · ") + QString::number(pending)
            + QStringLiteral(" bills are waiting to upload and not listed yet");
    }
    if (waitingReturns == 1) {
        text += QStringLiteral(" · 1 return or exchange is waiting for the office's answer");
    } else if (waitingReturns > 1) {
        text += QStringLiteral(" · ") + QString::number(waitingReturns)
            + QStringLiteral(" returns or exchanges are waiting for the office's answer");
    }
    return text;
}

QString ordersText(qint64 orders)
{
    return orders == 1 ? QStringLiteral("1 order") : QString::number(orders) + QStringLiteral(" orders");
}

qint64 sharePercent(qint64 groupOrders, qint64 totalOrders)
{
    // Guards the division and the remainder below, which are undefined for zero.
    if (totalOrders == 0) {
        return 0;
    }
    // Whole numbers only: twice the remainder decides the half.
    const qint64 scaled = groupOrders * 100;
    const qint64 whole = scaled / totalOrders;
    const qint64 rest = scaled % totalOrders;
    // Integer division cuts toward zero, so the sign has to be worked out separately to know which
    // way is away from zero.
    const bool negative = (scaled < 0) != (totalOrders < 0);
    // For 1 of 8, scaled is 100, whole 12 and rest 4; twice 4 reaches 8, so the result is 13. For
    // 1 of 3, whole is 33 and rest 1; twice 1 stays below 3, so it remains 33. Each share is
    // rounded by itself, so three such thirds add up to 99.
    if (2 * qAbs(rest) >= qAbs(totalOrders)) {
        return negative ? whole - 1 : whole + 1;
    }
    return whole;
}

QString groupCaption(qint64 groupOrders, qint64 totalOrders)
{
    return ordersText(groupOrders) + QStringLiteral(" (") + QString::number(sharePercent(groupOrders, totalOrders))
        + QStringLiteral("%)");
}

int tilesPerRow(int width) { return width >= 900 ? 4 : width >= 560 ? 2 : 1; }

std::optional<QString> shownOrderId(const QList<SalesOrder>& orders, const std::optional<QString>& chosen)
{
    return shownOrFirst(orders, chosen);
}

QString emptyText(bool failed, bool hasValue)
{
    // A failure is tested first, so it decides the text even when a value is there.
    if (failed) {
        return QStringLiteral("Orders load when the till is online.");
    }
    return hasValue ? QStringLiteral("No orders match.") : QStringLiteral("Loading orders…");
}

std::vector<std::pair<std::optional<QString>, QString>> statusOptions()
{
    // The first of each pair is the filter code, and std::nullopt stands for no filter. The period
    // list below uses the code "all" for that instead.
    return {{std::nullopt, QStringLiteral("All Status")}, {QStringLiteral("completed"), QStringLiteral("Completed")},
        {QStringLiteral("open"), QStringLiteral("In Progress")},
        {QStringLiteral("closed"), QStringLiteral("Cancelled / Refunded")}};
}

std::vector<std::pair<QString, QString>> periodOptions()
{
    return {{QStringLiteral("all"), QStringLiteral("All Dates")}, {QStringLiteral("today"), QStringLiteral("Today")},
        {QStringLiteral("7d"), QStringLiteral("Last 7 Days")}, {QStringLiteral("30d"), QStringLiteral("Last 30 Days")},
        {QStringLiteral("90d"), QStringLiteral("Last 90 Days")}};
}

QList<std::pair<QString, QString>> orderFacts(const OrderDetail& d)
{
    QList<std::pair<QString, QString>> rows;
    rows.append({QStringLiteral("Customer"), d.customerName.value_or(QStringLiteral("Walk-in Customer"))});
    if (d.customerPhone) {
        rows.append({QStringLiteral("Phone"), *d.customerPhone});
    }
    rows.append({QStringLiteral("Placed"), orderWhen(d.placedAt)});
    rows.append({QStringLiteral("Channel"), channelLabel(d.channel)});
    rows.append({QStringLiteral("Payment Status"), paymentStatusLook(d.paymentStatus).label});
    if (d.notes && !d.notes->isEmpty()) {
        rows.append({QStringLiteral("Notes"), *d.notes});
    }
    return rows;
}

QList<std::pair<QString, QString>> orderAmounts(const OrderDetail& d)
{
    QList<std::pair<QString, QString>> rows;
    rows.append({QStringLiteral("Subtotal"), Fmt::minor(d.subtotalMinor)});
    // The amount is held as a positive number, so the minus sign is written in front of it here.
    if (d.discountMinor > 0) {
        rows.append({QStringLiteral("Discount"), QStringLiteral("- ") + Fmt::minor(d.discountMinor)});
    }
    rows.append({QStringLiteral("Tax"), Fmt::minor(d.taxMinor)});
    rows.append({QStringLiteral("Total"), Fmt::minor(d.totalMinor)});
    rows.append({QStringLiteral("Paid"), Fmt::minor(d.paidMinor)});
    if (d.refundedMinor > 0) {
        rows.append({QStringLiteral("Refunded"), Fmt::minor(d.refundedMinor)});
    }
    return rows;
}

} // namespace pos::salespage
