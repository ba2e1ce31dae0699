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
#include "support/till_fixture.h"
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

        session = std::make_shared<SessionController>(*db, SystemClock::instance());
        container.overrideWith(sessionControllerProvider, session);
        signIn(shop::cashier(QStringLiteral("u1"), QStringLiteral("Asha Rao"), options.permissions));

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
        return shop::item(id, name, priceMinor);
    }

    // The shop's accounts; "acct-2" Cash Only Co has no GSTIN here.
    static WholesaleFeed accounts()
    {
        WholesaleFeed f = shop::wholesale();
        f.accounts[1].gstin.reset();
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
