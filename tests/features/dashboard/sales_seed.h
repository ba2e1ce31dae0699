/*
 * Writes one sale directly into the sales tables over a raw connection, so a caller can set up
 * stored data without running a real checkout. The caller fills a plain struct, and one function
 * turns it into an upload entry, a sale row, and its item and payment rows, tied together by the
 * entry's row id and the sale's text id.
 */
#pragma once

#include "core/db/connection.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace pos::test {

// One stored sale as a test or a benchmark writes it straight into the
// tables, with its upload entry in the given status.
struct SeedSale {
    QString invoice;
    QDateTime at;
    // Stored as given: it is not computed from the lines or compared with the payments, so a
    // caller whose figures must agree has to make them agree.
    qint64 totalMinor = 0;
    QString outboxStatus = QStringLiteral("pending");
    std::optional<QString> customerName;
    std::optional<QString> customerPhone;
    // variant, name, quantity, line total
    struct Line {
        QString variant;
        QString name;
        qint64 quantity = 1;
        qint64 totalMinor = 0;
    };
    QList<Line> lines;
    QList<std::pair<QString, qint64>> payments; // method code, amount
    // Uploaded sales carry their upload time, as the sync loop writes it.
    bool uploaded = false;
};

// Opens no transaction of its own, so a caller seeding many sales can put one around the calls.
inline void seedSaleIn(Connection& c, const SeedSale& s)
{
    c.execute(QStringLiteral("INSERT INTO \"sync_outbox\" (\"type\", \"payload_json\", \"created_at\", \"status\") "
                             "VALUES ('sale', '{}', ?, ?)"),
        {s.at, s.outboxStatus});
    // Read straight after the outbox insert, because a later insert on this connection would
    // replace the value. The sale row needs it for outbox_id.
    const qint64 outbox = c.lastInsertRowid();
    // Derived from the invoice, so invoice "A1" gives "sale-A1" and two seeds with the same
    // invoice share an id.
    const QString id = QStringLiteral("sale-") + s.invoice;
    c.execute(
        QStringLiteral("INSERT INTO \"sales\" (\"id\", \"invoice_number\", \"created_at\", \"cashier_id\", \"cashier_name\", "
                       "\"customer_name\", \"customer_phone\", \"prices_include_tax\", \"subtotal_minor\", \"discount_minor\", "
                       "\"tax_minor\", \"total_minor\", \"outbox_id\", \"uploaded_at\") "
                       "VALUES (?, ?, ?, 'u-1', 'Asha', ?, ?, 1, ?, 0, 0, ?, ?, ?)"),
        {id, s.invoice, s.at, s.customerName, s.customerPhone, s.totalMinor, s.totalMinor, outbox,
            s.uploaded ? std::optional<QDateTime>(s.at) : std::nullopt});
    for (const SeedSale::Line& l : s.lines) {
        c.execute(
            QStringLiteral("INSERT INTO \"sale_items\" (\"sale_id\", \"variant_id\", \"sku\", \"name\", \"quantity\", "
                           "\"unit_price_minor\", \"discount_minor\", \"tax_rate_bps\", \"tax_minor\", \"line_total_minor\") "
                           "VALUES (?, ?, 'SKU', ?, ?, 0, 0, 0, 0, ?)"),
            {id, l.variant, l.name, l.quantity, l.totalMinor});
    }
    for (const auto& [method, amount] : s.payments) {
        c.execute(QStringLiteral("INSERT INTO \"sale_payments\" (\"sale_id\", \"method\", \"amount_minor\") VALUES (?, ?, ?)"),
            {id, method, amount});
    }
}

} // namespace pos::test
