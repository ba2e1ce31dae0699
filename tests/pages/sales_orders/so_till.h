/*
 * Puts a signed-in user in front of a 1280 by 720 window as soon as it is constructed, so a test
 * starts with a ready till. The helpers look widgets up by object name below that window, so a
 * page must be placed in it to be found. The sample customer and product are built afresh on each
 * call and stored nowhere here.
 */
#pragma once

// A till with a manager at it, over the fake backend's demo sales orders,
// its timers on a fake clock.

#include "support/test_waits.h"
#include "core/providers/clock_provider.h"
#include "support/till_fixture.h"

#include <QWidget>

namespace pos::test {

struct SalesOrderTill : TillFixture {
    explicit SalesOrderTill(
        const QStringList& permissions = {QStringLiteral("wholesale:create"), QStringLiteral("wholesale:approve"),
            QStringLiteral("wholesale:cancel"), QStringLiteral("wholesale:dispatch"), QStringLiteral("wholesale_till:credit")})
    {
        // The empty deleter leaves ownership with fx, so dropping the shared pointer does not
        // delete the clock.
        container.overrideWith(clockProvider, std::shared_ptr<Clock>(&fx.clock, [](Clock*) {}));
        fx.signIn();
        signIn(shop::cashier(QStringLiteral("usr_asha"), QStringLiteral("Asha Rao"), permissions));
        window.resize(1280, 720);
        window.show();
    }

    // The demo's business customer, as the till keeps it.
    static BusinessAccountRow lakshmi()
    {
        BusinessAccountRow a;
        a.id = QStringLiteral("acc_lakshmi");
        a.accountCode = QStringLiteral("BA-0001");
        a.legalName = QStringLiteral("Lakshmi Hotel & Caterers");
        a.gstin = QStringLiteral("29AAFFL1234K1Z2");
        a.priceListId = QStringLiteral("pl_hotels");
        a.creditLimitMinor = 5000000;
        a.creditDays = 15;
        a.status = QStringLiteral("active");
        return a;
    }
    static Product atta()
    {
        Product p;
        p.variantId = QStringLiteral("var_atta_5kg");
        p.name = QStringLiteral("Aashirvaad Atta 5 kg");
        p.sku = QStringLiteral("ATTA-5");
        p.taxRateBps = 500;
        return p;
    }

    template <class W = QWidget>
    W* opened(const QString& name)
    {
        W* found = nullptr;
        // Searches again at each poll, so a widget made late is found. The last match must be
        // visible; on a timeout the caller gets null.
        const bool shown = QTest::qWaitFor([&] {
            const auto all = window.findChildren<W*>(name);
            found = all.isEmpty() ? nullptr : all.last();
            return found && found->isVisible();
        }, pos::test::kWaitMs);
        return shown ? found : nullptr;
    }

    void type(const QString& name, const QString& text)
    {
        auto* edit = window.findChild<QLineEdit*>(name);
        QVERIFY2(edit, qPrintable(name));
        edit->setFocus();
        edit->selectAll();
        // Emptying the field first means that an empty text simply clears it.
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }

    QWidget window;
};

} // namespace pos::test
