/*
 * Turns an account or a search query into the picker's wording and hold check, from its arguments
 * alone.
 */
#include "pages/billing/business_picker_text.h"

#include "pages/billing/account_terms.h"

namespace pos {

QString businessPickerEmptyText(const QString& query)
{
    // Trimmed first, so a query of spaces counts as no search.
    return query.trimmed().isEmpty() ? QStringLiteral("No business customers yet. They are added in the portal (Wholesale).")
                                     : QStringLiteral("No business customer matches.");
}

QString businessPickerSubtitle(const BusinessAccountRow& account)
{
    // A missing GSTIN and an empty one both read "Unregistered", so the line keeps its three
    // parts.
    const QString gstin = account.gstin && !account.gstin->isEmpty() ? *account.gstin : QStringLiteral("Unregistered");
    return account.accountCode + QStringLiteral(" · ") + gstin + QStringLiteral(" · ") + accountTerms(account);
}

bool businessAccountOnHold(const BusinessAccountRow& account) { return account.status == QLatin1String("on_hold"); }

} // namespace pos
