/*
 * Builds a signed-in till in a shown window and gives tests helpers to drive it by object name.
 * The constructor sets the clock, signs in, then fills the till's database and the backend's
 * accounts. Tests put their page under the window, since the helpers search only its children, and
 * then check the requests the backend logged.
 */
#pragma once

// A till with a manager at it over the fake backend: the demo's business
// customer and three more, the shop's price list in the till's copy, and
// the timers on a fake clock.

#include "support/test_waits.h"
#include "core/providers/clock_provider.h"
#include "support/till_fixture.h"

#include <QWidget>

namespace pos::test {

inline const QStringList kAccountManager{QStringLiteral("customer_accounts:create"), QStringLiteral("customer_accounts:update"),
    QStringLiteral("wholesale:receive_payment")};

struct WholesaleTill : TillFixture {
    explicit WholesaleTill(const QStringList& permissions = kAccountManager)
    {
        // The empty deleter leaves the clock to the fixture, which owns it; the shared_ptr must
        // not delete it.
        container.overrideWith(clockProvider, std::shared_ptr<Clock>(&fx.clock, [](Clock*) {}));
        fx.signIn();
        signIn(shop::cashier(QStringLiteral("usr_asha"), QStringLiteral("Asha Rao"), permissions));
        await(container.read(dbProvider)->applyWholesale(shop::wholesale()));
        fx.backend.update([](fakebackend::BackendState& s) {
            const auto account = [](const char* id, const char* name, const char* code, const char* status) {
                return fakebackend::Json{{"id", id}, {"account_code", code}, {"legal_name", name}, {"gstin", nullptr},
                    {"price_list_id", nullptr}, {"credit_limit_minor", nullptr}, {"credit_days", 0}, {"status", status},
                    {"hold_reason", nullptr}, {"customer_name", name}, {"phone", nullptr}};
            };
            s.wholesale["accounts"].push_back(account("acc_bharat", "Bharat Stores", "BA-0002", "active"));
            s.wholesale["accounts"].push_back(account("acc_chetan", "Chetan Traders", "BA-0003", "inactive"));
            s.wholesale["accounts"].push_back(account("acc_dhruv", "Dhruv Agencies", "BA-0004", "inactive"));
        });
        window.resize(1280, 720);
        window.show();
    }

    template <class W = QWidget>
    W* opened(const QString& name)
    {
        W* found = nullptr;
        const bool shown = QTest::qWaitFor([&] {
            const auto all = window.findChildren<W*>(name);
            // Looked up afresh on each poll, so a widget deleted meanwhile leaves no stale
            // pointer. With several of one name, the last match wins.
            found = all.isEmpty() ? nullptr : all.last();
            return found && found->isVisible();
        }, pos::test::kWaitMs);
        // On a timeout found may still point to a hidden widget, so the caller gets null instead.
        return shown ? found : nullptr;
    }

    void type(const QString& name, const QString& text)
    {
        auto* edit = window.findChild<QLineEdit*>(name);
        // A failure here returns from this helper only; the calling test runs on.
        QVERIFY2(edit, qPrintable(name));
        edit->setFocus();
        edit->selectAll();
        // Clears the old text by key, as a user would, so an empty text leaves the field empty.
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }

    int calls(const char* method, const std::string& path) const { return fx.backend.callCount(method, path); }
    std::vector<fakebackend::LoggedRequest> sent(const char* method, const std::string& path) const
    {
        return fx.backend.requestsTo(method, path);
    }

    // Destroyed before the TillFixture base, so child pages go while the container still exists.
    QWidget window;
};

} // namespace pos::test
