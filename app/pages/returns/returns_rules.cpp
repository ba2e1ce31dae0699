/*
 * Holds the decisions and texts of the returns page as functions of their arguments, with no
 * widgets, providers or stored state. One group settles which tabs are offered, which is shown and
 * which row is chosen; the page calls these in that order on each update. The rest turn a return,
 * a refund or a time into display text, with optional parts such as a phone, note or name left out
 * when absent.
 */
#include "pages/returns/returns_rules.h"

#include "models/return_labels.h"
#include "models/sales_looks.h"
#include "utils/fmt.h"

#include <QLocale>

namespace pos::returnspage {

namespace {

// The locale is fixed, so month names and AM/PM do not change with the till's language settings.
// The time is written in the zone it already carries.
QString returnsUsText(const QDateTime& at, const QString& pattern)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(at, pattern);
}

} // namespace

QList<ReturnsTab> offeredTabs(bool procurement)
{
    QList<ReturnsTab> tabs{ReturnsTab::salesReturn, ReturnsTab::exchange};
    if (procurement) {
        tabs.append(ReturnsTab::purchaseReturn);
    }
    return tabs;
}

// If the stored key names Purchase Return while procurement is off, Sales Return is shown. That
// fallback is valid because offeredTabs includes it in both cases.
ReturnsTab shownTab(const QString& key, const QList<ReturnsTab>& offered)
{
    const ReturnsTab tab = returnsTabOf(key);
    return offered.contains(tab) ? tab : ReturnsTab::salesReturn;
}

QString tabText(ReturnsTab tab, const ReturnCounts& counts)
{
    switch (tab) {
    case ReturnsTab::salesReturn:
        return label(tab) + QStringLiteral(" (") + QString::number(counts.returns) + QLatin1Char(')');
    case ReturnsTab::exchange:
        return label(tab) + QStringLiteral(" (") + QString::number(counts.exchanges) + QLatin1Char(')');
    // ReturnCounts is read only for the two till tabs; this one falls through to the bare label.
    case ReturnsTab::purchaseReturn:
        break;
    }
    return label(tab);
}

QString searchHint(ReturnsTab tab)
{
    return tab == ReturnsTab::purchaseReturn ? QStringLiteral("Search by return number, supplier or goods receipt...")
                                             : QStringLiteral("Search by invoice number, customer name or product...");
}

std::vector<std::pair<QString, QString>> periodOptions()
{
    return {{QStringLiteral("today"), QStringLiteral("Today")}, {QStringLiteral("7d"), QStringLiteral("Last 7 Days")},
        {QStringLiteral("30d"), QStringLiteral("Last 30 Days")}, {QStringLiteral("90d"), QStringLiteral("Last 90 Days")},
        {QStringLiteral("all"), QStringLiteral("All Dates")}};
}

// With rows a and b shown, a choice of b stays b, while a choice of c, or none, gives a.
std::optional<QString> chosenId(const QStringList& shownIds, const std::optional<QString>& chosen)
{
    if (shownIds.isEmpty()) {
        return std::nullopt;
    }
    if (chosen && shownIds.contains(*chosen)) {
        return chosen;
    }
    return shownIds.first();
}

// Failure is tested first because a failed first load is also still without a value, and
// "Loading…" would then never end.
QString emptyText(bool failed, bool waiting)
{
    if (failed) {
        return QStringLiteral("Returns load when the till is online.");
    }
    return waiting ? QStringLiteral("Loading…") : QStringLiteral("Nothing here for this period.");
}

QString whenText(const QDateTime& at) { return returnsUsText(at, QStringLiteral("d MMM yyyy, h:mm AP")); }
QString dayText(const QDateTime& at) { return returnsUsText(at, QStringLiteral("d MMM yyyy")); }
QString timeText(const QDateTime& at) { return returnsUsText(at, QStringLiteral("h:mm AP")); }

// The first line is shown by itself and not counted: 3 lines give "+2 more", while 1 or 0 give an
// empty text.
QString moreItems(qint64 lineCount)
{
    return lineCount >= 2 ? QStringLiteral("+") + QString::number(lineCount - 1) + QStringLiteral(" more") : QString();
}

QString customerText(const TillReturn& r)
{
    return r.customerPhone ? r.customerName + QStringLiteral(" · ") + *r.customerPhone : r.customerName;
}

QString returnedHeading(const TillReturn& r)
{
    return r.items.size() == 1 ? QStringLiteral("Returned Item") : QStringLiteral("Returned Items");
}

QString returnedLineNote(const ReturnedLine& line)
{
    return QStringLiteral("SKU: ") + line.sku + QStringLiteral("  |  ")
        + (line.writtenOff ? QStringLiteral("Written off") : QStringLiteral("Back in stock"));
}

QString reasonText(const TillReturn& r)
{
    const QString reason = reasonLabel(r.reasonCode);
    return r.reasonNote ? reason + QStringLiteral(" — ") + *r.reasonNote : reason;
}

// The sign picks the caption and is then dropped: 2500 gives "Customer Paid" with 2500, and -2500
// gives "Difference" with 2500. An even exchange counts as paid, with 0.
std::optional<std::pair<QString, qint64>> differenceCaption(const TillReturn& r)
{
    if (r.kind != QLatin1String("exchange")) {
        return std::nullopt;
    }
    if (r.differenceMinor >= 0) {
        return std::pair{QStringLiteral("Customer Paid"), r.differenceMinor};
    }
    return std::pair{QStringLiteral("Difference"), -r.differenceMinor};
}

// The list is empty when there are no refunds, or when an exchange was settled wholly in store
// credit. On a plain return store credit is listed like other payouts.
QStringList refundLines(const TillReturn& r)
{
    const bool exchange = r.kind == QLatin1String("exchange");
    QStringList lines;
    for (const RefundLine& refund : r.refunds) {
        // The credit of an exchange went into the replacement bill.
        if (exchange && refund.payoutMethod == QLatin1String("store_credit")) {
            continue;
        }
        lines.append(Fmt::minor(refund.amountMinor) + QLatin1Char(' ') + refundModeLabel(refund.payoutMethod).toLower()
            + QStringLiteral(" · paid by ") + paymentMethodLabel(refund.paymentMethod).toLower());
    }
    return lines;
}

QString footer(const TillReturn& r)
{
    QString text = channelLabel(r.orderChannel) + QStringLiteral(" bill · taken ") + whenText(r.createdAt);
    if (r.createdByName) {
        text += QStringLiteral(" by ") + *r.createdByName;
    }
    return text;
}

QString purchaseFooter(const PurchaseReturnRow& row)
{
    QString text = QStringLiteral("Sent back from the office (Procurement in the portal)");
    if (row.createdByName) {
        text += QStringLiteral(" by ") + *row.createdByName;
    }
    // The full stop comes last so that it closes the sentence with or without a name.
    return text + QLatin1Char('.');
}

} // namespace pos::returnspage
