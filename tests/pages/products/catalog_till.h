/*
 * Turns short shelf rows into catalog items and stock levels and writes both to the till's
 * database. The constructor sets the clock and signs the cashier in but adds no rows, so a test
 * calls stock or stockNumbered before it opens a page that needs them.
 */
#pragma once

// A till for the catalog pages: a signed-in cashier with the rights given
// and a catalog of plain rows (stock, reorder level, category).

#include "core/providers/clock_provider.h"
#include "models/transfer/stock_page.h"
#include "support/till_fixture.h"
#include "widgets/controls/message_bar.h"

#include <QtTest>

namespace pos::test {

// The order of the fields matters, as rows are written as short lists: {id, name, 50} leaves
// Grocery, no reorder level and nothing reserved or in transit.
struct ShelfRow {
    QString id;
    QString name;
    qint64 stock = 0;
    QString category = QStringLiteral("Grocery");
    std::optional<qint64> reorderLevel = std::nullopt;
    qint64 reserved = 0;
    qint64 inTransit = 0;
};

struct CatalogTill : TillFixture {
    explicit CatalogTill(const QStringList& rights = {})
    {
        // fx owns the clock, so the deleter does nothing.
        container.overrideWith(clockProvider, std::shared_ptr<Clock>(&fx.clock, [](Clock*) {}));
        fx.signIn();
        const auto login = signIn(shop::cashier(QStringLiteral("c_asha"), QStringLiteral("Asha"), rights));
        if (!std::holds_alternative<LoginOk>(login)) {
            qWarning("the cashier could not sign in");
        }
    }

    void stock(const QList<ShelfRow>& rows)
    {
        QList<CatalogItem> items;
        QList<StockLevel> levels;
        for (const ShelfRow& r : rows) {
            // The barcode is 890 plus the id, "890p01" for p01, so different ids never share one.
            CatalogItem item = shop::item(r.id, r.name, 10000, {QStringLiteral("890") + r.id}, true);
            item.categoryName = r.category;
            items << item;
            StockLevel l;
            l.variantId = r.id;
            l.available = r.stock;
            l.reserved = r.reserved;
            l.inTransit = r.inTransit;
            l.reorderLevel = r.reorderLevel;
            l.updatedAt = fx.clock.now();
            levels << l;
        }
        const std::shared_ptr<AppDb> db = container.read(dbProvider);
        await(db->replaceCatalog(items, 1));
        await(db->applyStock(levels, true, fx.clock.now()));
    }

    // Rows "p01" .. "pNN" named "Item 01" .., 50 in stock each.
    void stockNumbered(int n)
    {
        QList<ShelfRow> rows;
        for (int i = 1; i <= n; ++i) {
            // Padding keeps name order equal to number order up to 99; "Item 100" would sort
            // before "Item 11".
            const QString two = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
            rows << ShelfRow{QStringLiteral("p") + two, QStringLiteral("Item ") + two, 50};
        }
        stock(rows);
    }

    static QString shownMessage(QWidget* window)
    {
        const auto bars = window->findChildren<MessageBar*>();
        // Searched from the end, so the last visible bar wins and hidden ones are passed over.
        for (auto it = bars.rbegin(); it != bars.rend(); ++it) {
            if ((*it)->isVisible()) {
                return (*it)->text();
            }
        }
        return {};
    }
};

} // namespace pos::test
