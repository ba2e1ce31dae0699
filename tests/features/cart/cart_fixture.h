#pragma once

// A paired till's database with a small catalog and two business accounts,
// and a cart controller on it that counts its sync requests.

#include "core/db/app_db.h"
#include "core/db/sales/sale_fixture.h"
#include "features/cart/cart_controller.h"
#include "support/await.h"
#include "support/shop_data.h"

#include <memory>

namespace pos::test {

struct ItemSpec {
    ItemSpec(QString id_, QString name_, qint64 price, bool tracks_ = false, std::optional<qint64> available_ = {},
        QStringList barcodes_ = {}) :
        id(std::move(id_)),
        name(std::move(name_)),
        priceMinor(price),
        tracks(tracks_),
        available(available_),
        barcodes(std::move(barcodes_))
    {
    }

    QString id;
    QString name;
    qint64 priceMinor;
    bool tracks;
    std::optional<qint64> available; // a stock row, when given
    QStringList barcodes;
};

inline CatalogItem catalogItem(const ItemSpec& s) { return shop::item(s.id, s.name, s.priceMinor, s.barcodes, s.tracks); }

// The shop's accounts, "acct-2" Cash Only Co with a phone, and "acct-3" Lost
// List Ltd (as "acct-1", but naming a list that is not stored); the Trade
// list sells tea at 9.00, from 10 at 8.00.
inline WholesaleFeed wholesale(bool listIncludesTax = true)
{
    WholesaleFeed f = shop::wholesale(listIncludesTax);
    f.accounts[1].phone = QStringLiteral("+919845012345");
    BusinessAccount c = f.accounts[0];
    c.id = QStringLiteral("acct-3");
    c.legalName = QStringLiteral("Lost List Ltd");
    c.priceListId = QStringLiteral("pl-gone");
    f.accounts.append(c);
    f.prices = {ListPrice{QStringLiteral("pl-1"), QStringLiteral("tea"), 1, 900},
        ListPrice{QStringLiteral("pl-1"), QStringLiteral("tea"), 10, 800}};
    return f;
}

struct CartFixture {
    explicit CartFixture(BackendApi& api, bool paired = true)
    {
        if (paired) {
            db.pair();
        }
        CartHooks hooks;
        hooks.session = [this] { return session; };
        hooks.afterSale = [this] { ++syncRequests; };
        cart = std::make_unique<CartController>(*db, api, std::move(hooks));
        auto s = std::make_shared<Session>();
        s->cashierId = QStringLiteral("cashier-7");
        s->name = QStringLiteral("Asha Rao");
        s->role = QStringLiteral("cashier");
        s->permissions = {QStringLiteral("wholesale_till:credit")};
        session = s;
    }

    void stock(const QList<ItemSpec>& specs)
    {
        QList<CatalogItem> items;
        QList<StockLevel> levels;
        for (const ItemSpec& s : specs) {
            items.append(catalogItem(s));
            if (s.available) {
                StockLevel l;
                l.variantId = s.id;
                l.available = *s.available;
                l.updatedAt = db.clock.now();
                levels.append(l);
            }
        }
        await(db->replaceCatalog(items, ++catalogVersion));
        await(db->applyStock(levels, true, db.clock.now()));
    }

    // A stored, not yet uploaded sale of `qty` units of the variant.
    void sellUnsent(const QString& variantId, int qty)
    {
        NewSale s;
        s.cashierId = QStringLiteral("c");
        s.cashierName = QStringLiteral("C");
        s.items = {NewSaleItem{variantId, QStringLiteral("SKU"), QStringLiteral("x"), qty, 100, 0, 0, 0, 100LL * qty}};
        s.totalMinor = s.subtotalMinor = 100LL * qty;
        await(db->saveSale(s));
    }

    // The till stops and starts again on the same file: a new database
    // handle and an empty cart.
    void restart(BackendApi& api)
    {
        cart.reset();
        db.db.reset();
        db.db = AppDb::encrypted(std::make_shared<SecureStore>(db.secrets), db.dir.path(), db.clock);
        CartHooks hooks;
        hooks.session = [this] { return session; };
        hooks.afterSale = [this] { ++syncRequests; };
        cart = std::make_unique<CartController>(*db, api, std::move(hooks));
    }

    const CartState& state() const { return cart->state(); }
    QStringList lines() const
    {
        QStringList out;
        for (const CartItem& i : cart->state().items) {
            out << QStringLiteral("%1x%2@%3-%4").arg(i.variantId).arg(i.qty).arg(i.unitPriceMinor).arg(i.discountMinor);
        }
        return out;
    }

    SaleDb db;
    qint64 catalogVersion = 0;
    std::shared_ptr<const Session> session;
    int syncRequests = 0;
    std::unique_ptr<CartController> cart;
};

} // namespace pos::test
