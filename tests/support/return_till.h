/*
 * Builds on the online-reads fixture by filling two sides that must agree: the till's local
 * database gets the terminal, catalog, stock and cashier, and the fake backend's state gets the
 * sold bill. The constructor does it all in order, with each provider overridden before it is read
 * and the return taker read last. Tests then act through the taker and check the invoice counter,
 * the returns version, the logged posts and the after-sale count.
 */
#pragma once

// A paired, signed-in till over the fake backend's demo business, with one
// bill of two lines the backend took today ("ord_7", bill "BLR01-T1-000007":
// 3 units of 1000 with 100 tax, and 1 of 500) and two catalog items to
// exchange for ("tea" at 320.00 and "rice" at 120.50, 18 % tax).

#include "core/db/db_provider.h"
#include "features/auth/session_controller_provider.h"
#include "features/checkout/after_sale_provider.h"
#include "features/returns/return_taker.h"
#include "features/returns/returns_providers.h"
#include "support/online_reads.h"
#include "support/shop_data.h"

namespace pos::test {

class ReturnTill : public OnlineReads {
public:
    ReturnTill()
    {
        db = container.read(dbProvider);
        const TerminalInfo info = await(fx.api->me());
        await(db->saveTerminal(info, QStringLiteral("install-1"), fx.clock.now(), fx.clock.now()));
        await(db->replaceCatalog({shop::item(QStringLiteral("tea"), QStringLiteral("Tea"), 32000, {}, true),
                                     shop::item(QStringLiteral("rice"), QStringLiteral("Rice"), 12050)},
            1));
        // Only tea gets a stock level, 2 units; rice gets none here.
        StockLevel tea;
        tea.variantId = QStringLiteral("tea");
        tea.available = 2;
        tea.updatedAt = fx.clock.now();
        await(db->applyStock({tea}, true, fx.clock.now()));
        // The session runs on the system clock, so moving the fixture's fake clock does not move
        // it.
        container.overrideWith(sessionControllerProvider, std::make_shared<SessionController>(*db, SystemClock::instance()));
        await(db->replaceCashiers(
            {shop::cashier(QStringLiteral("u1"), QStringLiteral("Asha Rao"), {QStringLiteral("orders:return")})}));
        await(container.read(sessionControllerProvider)->login(QStringLiteral("u1"), shop::kPin));
        // The callback captures this object and only counts, so the fixture must stay at one
        // address.
        container.overrideWith(afterSaleProvider, std::make_shared<AfterSale>([this] { ++afterSales; }));
        fx.backend.update([](fakebackend::BackendState& s) {
            fakebackend::AcceptedSale sale;
            sale.orderId = "ord_7";
            sale.orderNumber = "ORD-7";
            sale.terminalId = fakebackend::FakeBackend::kTerminalId;
            // Line totals include tax: 1000 + 500 = 1500, and 1500 less 100 tax is the 1400
            // subtotal. Three units at 333 make 999, so the first line's 1000 cannot be rebuilt
            // from its unit price.
            sale.payload = Json::parse(R"({"invoice_number":"BLR01-T1-000007","items":[
                {"variant_id":"tea","sku":"SKU-TEA","quantity":3,"unit_price_minor":333,"tax_minor":100,"line_total_minor":1000},
                {"variant_id":"rice","sku":"SKU-RICE","quantity":1,"unit_price_minor":500,"tax_minor":0,"line_total_minor":500}],
                "payments":[{"method":"cash","amount_minor":1500,"reference":null}],
                "totals":{"subtotal_minor":1400,"discount_minor":0,"tax_minor":100,"total_minor":1500}})");
            // Stamped with the real time in UTC, not the fake clock's.
            sale.payload["created_at"] = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString();
            // The map and the order list must hold the same key.
            s.acceptedSales["evt_7"] = sale;
            s.acceptedOrder.push_back("evt_7");
        });
        taker = container.read(returnTakerProvider);
    }

    qint64 invoiceCounter() { return await(db->getConfig())->invoiceCounter; }
    qint64 version() { return container.read(returnsVersionProvider)->state(); }
    std::vector<fakebackend::LoggedRequest> posts() const { return fx.backend.requestsTo("POST", "/terminal/returns"); }

    std::shared_ptr<AppDb> db;
    std::shared_ptr<ReturnTaker> taker;
    int afterSales = 0;
};

} // namespace pos::test
