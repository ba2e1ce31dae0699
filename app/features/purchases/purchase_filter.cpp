/*
 * Holds the purchases list's filter and the choices offered for it. Each setter copies the current
 * state with one field replaced, stores the copy and returns the state, so changing one field
 * leaves the others as they were.
 */
#include "features/purchases/purchase_filter.h"

namespace pos {

// The stock status needs two layers of optional because none is itself a valid value. An outer
// none keeps the old status, an outer value holding none clears it, and an inner code replaces it.
PurchaseFilter PurchaseFilter::copyWith(
    std::optional<QString> nextQuery, std::optional<std::optional<QString>> nextStock, std::optional<QString> nextPeriod) const
{
    PurchaseFilter next = *this;
    if (nextQuery) {
        next.query = std::move(*nextQuery);
    }
    if (nextStock) {
        next.stock = std::move(*nextStock);
    }
    if (nextPeriod) {
        next.period = std::move(*nextPeriod);
    }
    return next;
}

QList<std::pair<QString, QString>> purchasePeriodOptions()
{
    // "all" is also the default period of PurchaseFilter, so the two have to stay the same.
    return {{QStringLiteral("all"), QStringLiteral("All Dates")}, {QStringLiteral("today"), QStringLiteral("Today")},
        {QStringLiteral("7d"), QStringLiteral("Last 7 Days")}, {QStringLiteral("30d"), QStringLiteral("Last 30 Days")},
        {QStringLiteral("90d"), QStringLiteral("Last 90 Days")}};
}

QList<std::pair<std::optional<QString>, QString>> purchaseStockOptions()
{
    return {{std::nullopt, QStringLiteral("All Status")}, {QStringLiteral("pending"), QStringLiteral("Pending Delivery")},
        {QStringLiteral("partial"), QStringLiteral("Partly Received")}, {QStringLiteral("received"), QStringLiteral("Received")},
        {QStringLiteral("cancelled"), QStringLiteral("Cancelled")}};
}

PurchaseFilter PurchaseFilterNotifier::setQuery(const QString& query)
{
    setState(state().copyWith(query));
    return state();
}

PurchaseFilter PurchaseFilterNotifier::setPeriod(const QString& period)
{
    setState(state().copyWith(std::nullopt, std::nullopt, period));
    return state();
}

PurchaseFilter PurchaseFilterNotifier::setStock(const std::optional<QString>& stock)
{
    // The extra wrapping makes a status of none arrive as a given value, which clears the field. A
    // bare std::nullopt, as passed for the query, would keep the old status.
    setState(state().copyWith(std::nullopt, std::optional<std::optional<QString>>(stock)));
    return state();
}

const Provider<PurchaseFilterNotifier> purchaseFilterProvider
    = screenStateProvider<PurchaseFilterNotifier>("purchaseFilterProvider");

} // namespace pos
