/*
 * Gives the purchases tests a signed-in cashier with chosen permissions, a shown window, and
 * helpers that find widgets below that window by object name and work them with simulated keys and
 * clicks. The record helpers go round the screens and read or change the fake backend directly, so
 * a test can compare what is shown with what is stored. A page has to be parented to the window
 * before the name lookups can reach it.
 */
#pragma once

// A signed-in till over the fake backend's demo purchases, with a window
// for the purchases screens to open over.

#include "support/test_waits.h"
#include "core/providers/clock_provider.h"
#include "support/till_fixture.h"
#include "utils/json.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace pos::test {

struct PurchaseTill : TillFixture {
    // With `fakeClock` the screens' timers run on the fixture's clock.
    explicit PurchaseTill(const QStringList& permissions, bool fakeClock = false)
    {
        if (fakeClock) {
            // The empty deleter is needed because the clock belongs to the fixture, which frees it
            // itself. The override stands before sign-in and before any screen is built.
            container.overrideWith(clockProvider, std::shared_ptr<Clock>(&fx.clock, [](Clock*) {}));
        }
        fx.signIn();
        signIn(shop::cashier(QStringLiteral("usr_asha"), QStringLiteral("Asha Rao"), permissions));
        window.resize(1280, 720);
        window.show();
    }

    Json purchase(const std::string& id = "po_demo_1") const
    {
        for (const Json& p : fx.backend.snapshot().purchases) {
            if (p.value("id", "") == id) {
                return p;
            }
        }
        // An id that matches nothing gives a null Json.
        return Json();
    }

    void setStatus(const std::string& id, const std::string& status)
    {
        fx.backend.update([&](fakebackend::BackendState& s) {
            for (Json& p : s.purchases) {
                if (p.value("id", "") == id) {
                    p["status"] = status;
                }
            }
        });
    }

    template <class W = QWidget>
    W* opened(const QString& name)
    {
        W* found = nullptr;
        // Looked up anew on each try, since the dialog may not exist yet. One that exists but
        // stays hidden ends as null.
        const bool shown = QTest::qWaitFor([&] {
            found = window.findChild<W*>(name);
            return found && found->isVisible();
        }, pos::test::kWaitMs);
        return shown ? found : nullptr;
    }

    // Presses a button of the dialog named `dialog` once it is shown.
    bool pressIn(const QString& dialog, const QString& button)
    {
        QWidget* d = opened(dialog);
        if (!d) {
            return false;
        }
        auto* b = d->findChild<QAbstractButton*>(button);
        if (!b) {
            return false;
        }
        QTest::mouseClick(b, Qt::LeftButton);
        return true;
    }

    void type(const QString& name, const QString& text)
    {
        auto* edit = window.findChild<QLineEdit*>(name);
        // A failed check returns from this helper only; the calling test runs on.
        QVERIFY2(edit, qPrintable(name));
        edit->setFocus();
        edit->selectAll();
        // Clears the field even when the new text is empty and no keys follow.
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }

    QString messageBar() const
    {
        auto* bar = window.findChild<QLabel*>(QStringLiteral("messageBar"));
        return bar && bar->isVisible() ? bar->text() : QString();
    }

    QWidget window;
};

} // namespace pos::test
