#pragma once

// A till for the cart card's widget tests: the gate's till fixture with a
// small catalog, a fake clock for the double-read rule and a signed-in
// cashier whose permissions each test chooses.

#include "support/test_waits.h"
#include "core/db/app_db.h"
#include "core/db/db_provider.h"
#include "features/auth/session_controller_provider.h"
#include "features/cart/cart_providers.h"
#include "hardware/log/hardware_log_provider.h"
#include "hardware/scanner/scanner_prompted.h"
#include "support/till_fixture.h"
#include "support/fake_clock.h"
#include "support/scan_keys.h"

#include <QApplication>

namespace pos::test {

struct CartItemSpec {
    CartItemSpec(QString id_, QString name_, qint64 price = 1000, QStringList barcodes_ = {}, bool tracks_ = false,
        std::optional<qint64> available_ = {}) :
        id(std::move(id_)),
        name(std::move(name_)),
        priceMinor(price),
        barcodes(std::move(barcodes_)),
        tracks(tracks_),
        available(available_)
    {
    }

    QString id;
    QString name;
    qint64 priceMinor;
    QStringList barcodes;
    bool tracks;
    std::optional<qint64> available;
};

class CartTill {
public:
    CartTill()
    {
        // Scans and the double-read rule run on the fake clock.
        keyboard = useScanKeyboard(till.container, clock);
        db = till.container.read(dbProvider);
        LoginHooks hooks;
        hooks.checkStatus = []() -> QCoro::Task<void> { co_return; };
        till.container.overrideWith(
            sessionControllerProvider, std::make_shared<SessionController>(*db, SystemClock::instance(), hooks));
    }

    // The card's once-per-run scanner check has run (quietly).
    void scannerChecked() { till.container.read(scannerPromptedProvider)->mark(); }

    // SKU is "SKU-" and the id in upper case.
    void stock(const QList<CartItemSpec>& specs)
    {
        QList<CatalogItem> items;
        QList<StockLevel> levels;
        for (const CartItemSpec& s : specs) {
            items.append(shop::item(s.id, s.name, s.priceMinor, s.barcodes, s.tracks));
            if (s.available) {
                StockLevel l;
                l.variantId = s.id;
                l.available = *s.available;
                l.updatedAt = QDateTime(QDate(2026, 1, 1), QTime(9, 0));
                levels.append(l);
            }
        }
        await(db->replaceCatalog(items, ++m_version));
        await(db->applyStock(levels, true, QDateTime(QDate(2026, 1, 1), QTime(9, 0))));
    }

    // Signs a cashier in with these server permission strings.
    void signIn(const QStringList& permissions)
    {
        till.signIn(shop::cashier(QStringLiteral("u1"), QStringLiteral("Asha Rao"), permissions));
    }

    std::shared_ptr<CartController> cart() { return till.container.read(cartControllerProvider); }

    // "id x qty" per line, in bill order.
    QStringList lines()
    {
        QStringList out;
        for (const CartItem& i : cart()->state().items) {
            out << QStringLiteral("%1x%2").arg(i.variantId).arg(i.qty);
        }
        return out;
    }

    // The device log's rows as "action outcome: message", once written.
    QStringList logRows()
    {
        std::shared_ptr<HardwareLog> log = till.container.read(hardwareLogProvider);
        if (log->isBusy()) {
            QSignalSpy idle(log.get(), &HardwareLog::idle);
            idle.wait(pos::test::kWaitMs);
        }
        QStringList out;
        for (const HardwareEventRow& r : await(db->hardwareEventsNow())) {
            out << QStringLiteral("%1 %2: %3").arg(r.action, r.outcome, r.message);
        }
        return out;
    }

    FakeClock clock; // outlives the till, whose listeners read it
    TillFixture till;
    std::shared_ptr<FakeKeyboardState> keyboard;
    std::shared_ptr<AppDb> db;

private:
    qint64 m_version = 0;
};

} // namespace pos::test
