#include "features/sales/local_sales.h"

#include "core/db/app_db.h"
#include "core/db/connection.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>

namespace pos {

namespace {

// The sales, their lines and their payments share one filter, so the three
// reads join the upload queue the same way; no list of ids is bound (a
// year of sales is far beyond SQLite's limit on parameters).
QString localSalesWhere(bool pendingOnly, bool withSince)
{
    QString where
        = pendingOnly ? QStringLiteral(" WHERE o.\"status\" = 'pending'") : QStringLiteral(" WHERE o.\"status\" <> 'rejected'");
    if (withSince) {
        where += QStringLiteral(" AND sa.\"created_at\" >= ?");
    }
    return where;
}

QList<LocalSale> readLocalSalesOnce(
    Connection& c, bool pendingOnly, const std::optional<QDateTime>& since, const std::optional<QDateTime>& linesSince);

const QString& localSalesFrom()
{
    static const QString from = QStringLiteral(" FROM \"sales\" sa CROSS JOIN \"sync_outbox\" o ON o.\"id\" = sa.\"outbox_id\"");
    return from;
}

} // namespace

LocalSale localSaleOf(const ResultRow& r)
{
    LocalSale s;
    s.invoiceNumber = r.text(1);
    s.createdAt = QDateTime::fromSecsSinceEpoch(r.integer(2));
    s.totalMinor = r.integer(3);
    if (!r.isNull(4)) {
        s.customerName = r.text(4);
    }
    if (!r.isNull(5)) {
        s.customerPhone = r.text(5);
    }
    return s;
}

void addLocalPayment(QList<LocalPayment>& paid, const QString& method, qint64 amountMinor)
{
    for (LocalPayment& p : paid) {
        if (p.method == method) {
            p.amountMinor += amountMinor;
            return;
        }
    }
    paid.append(LocalPayment{method, amountMinor});
}

QList<LocalSale> readLocalSalesIn(
    Connection& c, bool pendingOnly, const std::optional<QDateTime>& since, const std::optional<QDateTime>& linesSince)
{
    // The sales, their lines and their payments are three reads: in one
    // snapshot, so an upload marked sent between them cannot leave a sale
    // without its lines.
    const auto read = [&c, pendingOnly, &since, &linesSince] { return readLocalSalesOnce(c, pendingOnly, since, linesSince); };
    return c.inTransaction() ? read() : c.readSnapshot(read);
}

namespace {

QList<LocalSale> readLocalSalesOnce(
    Connection& c, bool pendingOnly, const std::optional<QDateTime>& since, const std::optional<QDateTime>& linesSince)
{
    const QString where = localSalesWhere(pendingOnly, since.has_value());
    SqlParams params;
    if (since) {
        params.emplace_back(*since);
    }
    QList<LocalSale> sales;
    QHash<qint64, qsizetype> byRowid;
    c.query(QStringLiteral("SELECT sa.rowid, sa.\"invoice_number\", sa.\"created_at\", sa.\"total_minor\", sa.\"customer_name\", "
                           "sa.\"customer_phone\"")
            + localSalesFrom() + where,
        params, [&](const ResultRow& r) {
            byRowid.insert(r.integer(0), sales.size());
            sales.append(localSaleOf(r));
        });
    if (sales.isEmpty()) {
        return sales;
    }
    const QString itemsJoin
        = QStringLiteral(" CROSS JOIN \"sale_items\" i INDEXED BY \"sale_items_sale\" ON i.\"sale_id\" = sa.\"id\"");
    SqlParams lineParams = params;
    QString lineWhere = where;
    if (linesSince) {
        // Older sales only need their item count: summed in the database,
        // with no line's texts made.
        SqlParams countParams = params;
        countParams.emplace_back(*linesSince);
        c.query(QStringLiteral("SELECT sa.rowid, SUM(i.\"quantity\")") + localSalesFrom() + itemsJoin + where
                + QStringLiteral(" AND sa.\"created_at\" < ? GROUP BY sa.rowid"),
            countParams, [&](const ResultRow& r) {
                const auto at = byRowid.constFind(r.integer(0));
                if (at != byRowid.constEnd()) {
                    sales[*at].itemCount = r.integer(1);
                }
            });
        lineParams.emplace_back(*linesSince);
        lineWhere += QStringLiteral(" AND sa.\"created_at\" >= ?");
    }
    // Lines by the sale index, so each sale's lines come in the order they
    // were written.
    c.query(QStringLiteral("SELECT sa.rowid, i.\"variant_id\", i.\"name\", i.\"quantity\", i.\"line_total_minor\"")
            + localSalesFrom() + itemsJoin + lineWhere,
        lineParams, [&](const ResultRow& r) {
            const auto at = byRowid.constFind(r.integer(0));
            if (at == byRowid.constEnd()) {
                return; // written after the sales were read
            }
            LocalSale& s = sales[*at];
            LocalLine line{r.isNull(1) ? QString() : r.text(1), r.text(2), r.integer(3), r.integer(4)};
            s.itemCount += line.quantity;
            s.lines.append(std::move(line));
        });
    QList<QByteArray> methodBytes;
    QStringList methodNames;
    c.query(QStringLiteral("SELECT sa.rowid, p.\"method\", p.\"amount_minor\"") + localSalesFrom()
            + QStringLiteral(" CROSS JOIN \"sale_payments\" p INDEXED BY \"sale_payments_sale\" ON p.\"sale_id\" = sa.\"id\"")
            + where,
        params, [&](const ResultRow& r) {
            const auto at = byRowid.constFind(r.integer(0));
            if (at == byRowid.constEnd()) {
                return;
            }
            QList<LocalPayment>& paid = sales[*at].payments;
            // A handful of method codes over a year of rows: share their
            // strings instead of making one per row.
            const QByteArrayView raw = r.utf8(1);
            qsizetype known = 0;
            while (known < methodBytes.size() && methodBytes[known] != raw) {
                ++known;
            }
            if (known == methodBytes.size()) {
                methodBytes.append(raw.toByteArray());
                methodNames.append(QString::fromUtf8(raw));
            }
            addLocalPayment(paid, methodNames[known], r.integer(2));
        });
    return sales;
}

} // namespace

QCoro::Task<QList<LocalSale>> loadLocalSales(AppDb& db, bool pendingOnly, std::optional<QDateTime> since)
{
    const auto read = [pendingOnly, since](Connection& c) { return readLocalSalesIn(c, pendingOnly, since); };
    QList<LocalSale> sales = co_await db.runInBackground(read);
    co_return sales;
}

} // namespace pos
