/*
 * Picks one of three texts for an account: a hold comes first and hides the credit terms, then a
 * missing limit, then the limit with its days.
 */
#include "pages/billing/account_terms.h"

#include "utils/fmt.h"

namespace pos {

QString accountTerms(const BusinessAccountRow& account)
{
    if (account.status == QLatin1String("on_hold")) {
        QString text = QStringLiteral("On hold");
        // An empty reason counts as none, which gives "On hold (pays now)" without a stray colon.
        if (account.holdReason && !account.holdReason->isEmpty()) {
            text += QStringLiteral(": ") + *account.holdReason;
        }
        return text + QStringLiteral(" (pays now)");
    }
    // Only a missing limit ends here; a limit of 0 still gets the credit text.
    if (!account.creditLimitMinor) {
        return QStringLiteral("Pays at billing");
    }
    return QStringLiteral("Credit ") + Fmt::minor(*account.creditLimitMinor) + QStringLiteral(", ")
        + QString::number(account.creditDays) + QStringLiteral(" days");
}

} // namespace pos
