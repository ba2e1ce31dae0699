/*
 * Turns a sync log filter into the three forms its users need: a test on one row, an upload status
 * to query by, and a choice among ready counts. It also words the remarks attached to a sale. The
 * functions keep no state of their own apart from one constant table, and the filter functions
 * have to agree on which status each filter means.
 */
#include "features/sync/sync_log.h"

#include "core/db/outbox_status.h"

#include <QHash>

namespace pos {

// Compares the stored status text with the text of the enum value. A pending row therefore passes
// under all and waiting but not under notAccepted, and a row with any other status passes under
// all alone.
bool syncLogMatches(const SyncLogRow& row, SyncLogFilter filter)
{
    switch (filter) {
    case SyncLogFilter::all:
        return true;
    case SyncLogFilter::waiting:
        return row.status == outboxStatusText(OutboxStatus::Pending);
    case SyncLogFilter::notAccepted:
        return row.status == outboxStatusText(OutboxStatus::Rejected);
    }
    // Reached only by a value outside the enumerators, which then matches no row; syncLogStatus
    // and syncLogCount treat such a value as all.
    return false;
}

std::optional<QString> syncLogStatus(SyncLogFilter filter)
{
    switch (filter) {
    case SyncLogFilter::waiting:
        return outboxStatusText(OutboxStatus::Pending);
    case SyncLogFilter::notAccepted:
        return outboxStatusText(OutboxStatus::Rejected);
    case SyncLogFilter::all:
        break;
    }
    // No status means no narrowing, so a caller must not take the empty result for a filter that
    // matches nothing.
    return std::nullopt;
}

// Picks a number that was already counted and counts nothing itself. With all 12, waiting 3 and
// notAccepted 1, the filter waiting gives 3.
qint64 syncLogCount(const SyncLogCounts& counts, SyncLogFilter filter)
{
    switch (filter) {
    case SyncLogFilter::waiting:
        return counts.waiting;
    case SyncLogFilter::notAccepted:
        return counts.notAccepted;
    case SyncLogFilter::all:
        break;
    }
    return counts.all;
}

// Copies the matching rows in their given order, so a sorted list stays sorted; an empty list
// gives an empty list.
QList<SyncLogRow> filterSyncLog(const QList<SyncLogRow>& rows, SyncLogFilter filter)
{
    QList<SyncLogRow> out;
    for (const SyncLogRow& row : rows) {
        if (syncLogMatches(row, filter)) {
            out.append(row);
        }
    }
    return out;
}

QString saleFlagText(const SaleFlag& flag)
{
    // Presence alone decides: a message that is there wins over the table even if the code is
    // known.
    if (flag.message) {
        return *flag.message;
    }
    // Built at the first call that gets past the message check, then reused by later calls.
    static const QHash<QString, QString> known = {
        {QStringLiteral("stock_shortfall"), QStringLiteral("Some items were short on the system shelf. Recount them.")},
        {QStringLiteral("price_differs"), QStringLiteral("A price was different on the server.")},
        {QStringLiteral("product_inactive"), QStringLiteral("A product was no longer active.")},
        {QStringLiteral("cashier_not_allowed"), QStringLiteral("The cashier is not allowed to bill at this branch.")},
        {QStringLiteral("cashier_inactive"), QStringLiteral("The cashier was deactivated before this bill arrived.")},
        {QStringLiteral("discount_not_permitted"), QStringLiteral("The cashier may not give discounts.")},
        {QStringLiteral("missing_reference"), QStringLiteral("A card or UPI payment has no machine reference.")},
        {QStringLiteral("reference_reused"), QStringLiteral("A card or UPI reference was already used on another payment.")},
        {QStringLiteral("customer_phone_invalid"),
            QStringLiteral("The customer's phone number was not valid, so no customer was linked.")},
        {QStringLiteral("clock_ahead"), QStringLiteral("The till's clock was ahead of the server's.")},
        {QStringLiteral("tax_mode_changed"),
            QStringLiteral("The business changed between tax-inclusive and tax-exclusive prices after this bill was made.")},
        {QStringLiteral("credit_limit_exceeded"),
            QStringLiteral("Put on the customer's account although it went past their credit.")},
        {QStringLiteral("wholesale_not_permitted"), QStringLiteral("The cashier may not bill business customers.")},
        {QStringLiteral("credit_not_permitted"), QStringLiteral("The cashier may not put bills on a customer's account.")},
        {QStringLiteral("price_list_changed"),
            QStringLiteral("The business customer's price list changed after this bill was made.")},
        {QStringLiteral("wholesale_off"), QStringLiteral("Wholesale was switched off when this bill arrived.")},
    };
    // The code is both the key and the fallback, so a code missing from the table, say "new_code",
    // shows as "new_code" rather than as a blank remark.
    return known.value(flag.code, flag.code);
}

} // namespace pos
