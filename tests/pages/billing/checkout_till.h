#pragma once

// A signed-in till for the checkout and billing screen tests: the fake
// backend's demo business, a small catalog, two business accounts, and a
// cashier who may bill businesses and put bills on account. The sync loop
// is made but never started, so nothing replaces the test's data.

#include "core/db/db_provider.h"
#include "features/auth/session_controller_provider.h"
#include "features/cart/cart_providers.h"
#include "features/checkout/after_sale_provider.h"
#include "features/gate/backend_provider.h"
#include "features/sync/sync_providers.h"
#include "shell/till_fixture.h"
#include "support/scan_keys.h"
#include "utils/clock.h"

namespace pos::test {

class CheckoutTill : public TillFixture {
public:
    struct Options {
        bool wholesale = true;
        QStringList permissions{QStringLiteral("wholesale_till:bill"), QStringLiteral("wholesale_till:credit")};
    };

    CheckoutTill() : CheckoutTill(Options{}) { }
    explicit CheckoutTill(Options options)
    {
        fx.signIn();
        db = container.read(dbProvider);
        TerminalInfo info = await(fx.api->me());
        info.wholesale = options.wholesale;
        await(db->saveTerminal(info, QStringLiteral("install-1"), fx.clock.now(), fx.clock.now()));
        await(db->replaceCatalog({item(QStringLiteral("tea"), QStringLiteral("Tea"), 32000),
                                     item(QStringLiteral("rice"), QStringLiteral("Rice"), 12050)},
            1));
        await(db->applyWholesale(accounts()));

        // PIN 123456 at 1000 iterations.
        ServerCashier c;
        c.id = QStringLiteral("u1");
        c.name = QStringLiteral("Asha Rao");
        c.roles = {QStringLiteral("cashier")};
        c.permissions = options.permissions;
        c.pin = PinVerifier{QStringLiteral("pbkdf2_sha256"), 1000, QStringLiteral("a1b2c3d4e5f60718"),
            QStringLiteral("c2a9b9b001274dd56ab92e66ca15a7e890551f19754cdf1cfe77b103cb5f5653")};
        c.pinVersion = 1;
        c.updatedAt = QDateTime(QDate(2026, 1, 1), QTime(9, 0));
        await(db->replaceCashiers({c}));
        session = std::make_shared<SessionController>(*db, SystemClock::instance());
        container.overrideWith(sessionControllerProvider, session);
        await(session->login(QStringLiteral("u1"), QStringLiteral("123456")));

        sync = std::make_shared<SyncController>(
            db, container.read(backendProvider), fx.reporter, fx.clock, QStringLiteral("http://127.0.0.1"));
        container.overrideWith(syncControllerProvider, sync);
        container.overrideWith(afterSaleProvider, std::make_shared<AfterSale>([this] { ++afterSales; }));
        cart = container.read(cartControllerProvider);
        // The billing page looks for a scanner once; this till has one.
        useScannerPresent(container);
    }

    static CatalogItem item(const QString& id, const QString& name, qint64 priceMinor)
    {
        CatalogItem i;
        i.id = id;
        i.productId = QStringLiteral("p-") + id;
        i.sku = QStringLiteral("SKU-") + id.toUpper();
        i.name = i.productName = name;
        i.variantName = QStringLiteral("Default");
        i.priceMinor = priceMinor;
        i.taxRateBps = 1800;
        return i;
    }

    // "acct-1" Kaveri Traders (credit, price list "Trade"); "acct-2" Cash
    // Only Co (no credit limit, no GSTIN, no list).
    static WholesaleFeed accounts()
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
        b.gstin.reset();
        b.priceListId.reset();
        b.creditLimitMinor.reset();
        f.accounts = {a, b};
        f.priceLists = {PriceListInfo{QStringLiteral("pl-1"), QStringLiteral("Trade"), true}};
        return f;
    }

    void add(const QString& id, int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            await(cart->addById(id));
        }
    }

    std::optional<SavedSale> lastSale()
    {
        const std::optional<QString> invoice = await(db->latestInvoiceNumber());
        if (!invoice) {
            return std::nullopt;
        }
        return await(db->savedSaleByInvoice(*invoice));
    }

    std::shared_ptr<AppDb> db;
    std::shared_ptr<SessionController> session;
    std::shared_ptr<SyncController> sync;
    std::shared_ptr<CartController> cart;
    int afterSales = 0;
};

} // namespace pos::test
