/*
 * Works out the suppliers page's sentences and the supplier to show from plain arguments, without
 * touching a widget or keeping state.
 */
#include "pages/purchases/suppliers_page_rules.h"

#include "features/backoffice/list_failure.h"
#include "utils/shown_id.h"

namespace pos::supplierspage {

QString emptyText(bool failed, const std::exception_ptr& failure, bool loaded)
{
    // Failure is tested first, so it wins even when an earlier value is still loaded.
    if (failed) {
        return listFailureText(failure, QStringLiteral("Suppliers"));
    }
    return loaded ? QStringLiteral("No suppliers match.") : QStringLiteral("Loading suppliers…");
}

QString footerText(qint64 rows, qint64 total)
{
    if (rows <= 0) {
        return QStringLiteral("0 suppliers");
    }
    // The range starts at a fixed 1, so the rows must be the first of the whole list.
    return QStringLiteral("Showing 1 - %1 of %2 suppliers").arg(rows).arg(total);
}

bool showsPager(qint64 rows, qint64 total) { return rows < total; }

std::optional<QString> shownSupplierId(const QList<Supplier>& listed, const std::optional<QString>& chosen)
{
    return shownOrFirst(listed, chosen);
}

QString notAllowedText(bool adding)
{
    return adding ? QStringLiteral("Your role isn't allowed to add suppliers.")
                  : QStringLiteral("Your role isn't allowed to change suppliers.");
}

} // namespace pos::supplierspage
