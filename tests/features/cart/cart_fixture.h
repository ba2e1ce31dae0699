#pragma once

// A paired till's database with a small catalog and two business accounts,
// and a cart controller on it that counts its sync requests.

#include "core/db/app_db.h"
#include "core/db/sales/sale_fixture.h"
#include "features/cart/cart_controller.h"
#include "support/await.h"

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

inline CatalogItem catalogItem(const ItemSpec& s)
{
    CatalogItem i;
    i.id = s.id;
    i.productId = QStringLiteral("p-") + s.id;
    i.sku = QStringLiteral("SKU-") + s.id.toUpper();
    i.name = s.name;
    i.productName = s.name;
    i.variantName = QStringLiteral("Default");
    i.barcodes = s.barcodes;
    if (!s.barcodes.isEmpty()) {
        i.barcode = s.barcodes.first();
    }
    i.priceMinor = s.priceMinor;
    i.taxRateBps = 1800;
    i.trackStock = s.tracks;
    return i;
}

// Accounts: "acct-1" Kaveri Traders (price list "pl-1", credit 1,00,000.00),
// "acct-2" Cash Only Co (no credit limit, no list), "acct-3" Lost List Ltd
// (names a list that is not stored).
inline WholesaleFeed wholesale(bool listIncludesTax = true)
{
    WholesaleFeed f;
    f.enabled = true;
    f.version = QStringLiteral("v1");
    BusinessAccount a;
    a.id = QStringLiteral("acct-1");
    a.customerId = QStringLiteral("cust-1");
    a.accountCode = QStringLiteral("BA-1");
    a.legalName = QStringLiteral("Kaveri Traders");
    a.gstin = QStringLiteral("29ABCDE1234F1Z5");
    a.priceListId = QStringLiteral("pl-1");
    a.creditLimitMinor = 10000000;
    a.creditDays = 15;
    BusinessAccount b = a;
    b.id = QStringLiteral("acct-2");
    b.legalName = QStringLiteral("Cash Only Co");
    b.priceListId.reset();
    b.creditLimitMinor.reset();
    b.phone = QStringLiteral("+919845012345");
    BusinessAccount c = a;
    c.id = QStringLiteral("acct-3");
    c.legalName = QStringLiteral("Lost List Ltd");
    c.priceListId = QStringLiteral("pl-gone");
    f.accounts = {a, b, c};
    f.priceLists = {PriceListInfo{QStringLiteral("pl-1"), QStringLiteral("Trade"), listIncludesTax}};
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
