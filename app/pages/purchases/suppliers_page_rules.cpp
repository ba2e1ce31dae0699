#include "pages/purchases/suppliers_page_rules.h"

#include "core/api/request_failure.h"

namespace pos::supplierspage {

QString emptyText(bool failed, const std::exception_ptr& failure, bool loaded)
{
    if (failed) {
        try {
            if (failure) {
                std::rethrow_exception(failure);
            }
        } catch (const RequestFailure& f) {
            if (f.status() == 403) {
                return QStringLiteral("Suppliers are not switched on for this business.");
            }
        } catch (...) {
        }
        return QStringLiteral("Suppliers load when the till is online.");
    }
    return loaded ? QStringLiteral("No suppliers match.") : QStringLiteral("Loading suppliers…");
}

QString footerText(qint64 rows, qint64 total)
{
    if (rows <= 0) {
        return QStringLiteral("0 suppliers");
    }
    return QStringLiteral("Showing 1 - %1 of %2 suppliers").arg(rows).arg(total);
}

bool showsPager(qint64 rows, qint64 total) { return rows < total; }

std::optional<QString> shownSupplierId(const QList<Supplier>& listed, const std::optional<QString>& chosen)
{
    if (chosen) {
        for (const Supplier& s : listed) {
            if (s.id == *chosen) {
                return chosen;
            }
        }
    }
    if (listed.isEmpty()) {
        return std::nullopt;
    }
    return listed.first().id;
}

QString notAllowedText(bool adding)
{
    return adding ? QStringLiteral("Your role isn't allowed to add suppliers.")
                  : QStringLiteral("Your role isn't allowed to change suppliers.");
}

} // namespace pos::supplierspage
