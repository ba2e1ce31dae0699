#include "core/config/env.h"
#include "features/auth/session_controller_provider.h"
#include "features/gate/gate_providers.h"
#include "features/release/release_providers.h"
#include "pages/login/login_screen.h"
#include "shell/app_gate.h"
#include "shell/idle_lock.h"
#include "shell/main_shell.h"
#include "shell/pos_app.h"
#include "support/test_main.h"
#include "support/till_fixture.h"
#include "support/fake_clock.h"
#include "support/scan_keys.h"
#include "theme/brand_x.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QtTest>

using namespace pos;
using namespace std::chrono_literals;

namespace {


// The chip of the cashier with this name on a login screen.
QPushButton* chipOf(QWidget* root, const QString& name)
{
    for (QPushButton* chip : root->findChildren<QPushButton*>()) {
        if (!chip->objectName().startsWith(QStringLiteral("cashierChip_"))) {
            continue;
        }
        for (QLabel* label : chip->findChildren<QLabel*>()) {
            if (label->text() == name) {
                return chip;
            }
        }
    }
    return nullptr;
}

} // namespace

class AppGateTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TillFixture> m_till;
    std::unique_ptr<test::FakeClock> m_clock;

    // Pairs with the demo code and signs Asha in, all by keys and clicks.
    void pairAndSignIn(AppGate& gate)
    {
        POS_TRY_COMPARE(gate.screen(), GateScreen::pairing);
        auto* code = test::part<QLineEdit>(&gate, QStringLiteral("pairingCode"));
        QVERIFY(code);
        QTest::keyClicks(code, QStringLiteral("DEMO-1234"));
        QTest::keyClick(code, Qt::Key_Return);
        POS_TRY_COMPARE(gate.screen(), GateScreen::login);

        auto* login = test::part<LoginScreen>(&gate, QStringLiteral("loginScreen"));
        QVERIFY(login);
        POS_TRY_VERIFY(chipOf(login, QStringLiteral("Asha Rao")));
        QTest::mouseClick(chipOf(login, QStringLiteral("Asha Rao")), Qt::LeftButton);
        test::typeByHand(login, *m_clock, QStringLiteral("123456"));
        m_clock->advanceMs(150);
        QTest::keyClick(login, Qt::Key_Enter);
        POS_TRY_COMPARE(gate.screen(), GateScreen::shell);
    }

private slots:
    void init()
    {
        m_till = std::make_unique<test::TillFixture>();
        m_clock = std::make_unique<test::FakeClock>();
        // PINs are typed at a person's pace on this clock, not a scanner's.
        test::useScanKeyboard(m_till->container, *m_clock);
    }
    void cleanup()
    {
        m_till.reset();
        m_clock.reset();
    }

    // A newcomer pairs with the demo code, signs in and out again; the
    // window takes the business's name and colours from the pairing.
    void pairSignInAndOut()
    {
        m_till->fx.backend.update([](fakebackend::BackendState& s) {
            s.branding["app_name"] = "Kirana Mart";
            s.branding["primary_color"] = "#0F766E";
        });
        QMainWindow window;
        auto* app = new PosApp(m_till->container, window, *m_clock);
        window.resize(1280, 800);
        window.show();
        AppGate& gate = *app->gate();
        QCOMPARE(window.windowTitle(), QStringLiteral("TORV POS"));
        pairAndSignIn(gate);
        QCOMPARE(window.windowTitle(), QStringLiteral("Kirana Mart"));
        QCOMPARE(BrandX::brand(&gate).primary, QColor(QStringLiteral("#0F766E")));
        QVERIFY(qobject_cast<MainShell*>(gate.shell()));
        auto* name = test::part<QLabel>(&gate, QStringLiteral("topBarUserFullName"));
        QVERIFY(name);
        QCOMPARE(name->text(), QStringLiteral("Asha Rao"));
        // Logout from the account menu goes back to the sign-in screen.
        auto* logout = test::part<QAction>(&gate, QStringLiteral("topBarLogout"));
        QVERIFY(logout);
        logout->trigger();
        QCOMPARE(gate.screen(), GateScreen::login);
        QVERIFY(!gate.shell());
    }

    // Five wrong PINs: the attempts count down, then the lock-out.
    void wrongPinsLockOut()
    {
        AppGate gate(m_till->container, *m_clock);
        gate.resize(1280, 800);
        gate.show();
        POS_TRY_COMPARE(gate.screen(), GateScreen::pairing);
        QTest::keyClicks(test::part<QLineEdit>(&gate, QStringLiteral("pairingCode")), QStringLiteral("DEMO-1234"));
        QTest::mouseClick(test::part<QPushButton>(&gate, QStringLiteral("pairingSubmit")), Qt::LeftButton);
        POS_TRY_COMPARE(gate.screen(), GateScreen::login);
        auto* login = test::part<LoginScreen>(&gate, QStringLiteral("loginScreen"));
        auto* error = test::part<QLabel>(login, QStringLiteral("loginError"));

        // No cashier yet: Enter asks for the name whatever the digits.
        QTest::keyClicks(login, QStringLiteral("12"));
        QTest::keyClick(login, Qt::Key_Return);
        QCOMPARE(error->text(), QStringLiteral("Select your name first"));

        POS_TRY_VERIFY(chipOf(login, QStringLiteral("Ravi Kumar")));
        QTest::mouseClick(chipOf(login, QStringLiteral("Ravi Kumar")), Qt::LeftButton);
        QCOMPARE(login->entry().digits, QString());
        const QStringList sentences = {QStringLiteral("Wrong PIN. 4 attempts left."),
            QStringLiteral("Wrong PIN. 3 attempts left."), QStringLiteral("Wrong PIN. 2 attempts left."),
            QStringLiteral("Wrong PIN. 1 attempt left."), QStringLiteral("Too many attempts. Try again in 31s.")};
        for (const QString& sentence : sentences) {
            // Keypad keys for the digits, a letter that is ignored, and the submit key.
            for (int i = 0; i < 6; ++i) {
                QTest::mouseClick(test::part<QPushButton>(login, QStringLiteral("pinKey9")), Qt::LeftButton);
            }
            QTest::keyClick(login, Qt::Key_A);
            QCOMPARE(login->entry().digits, QStringLiteral("999999"));
            QTest::mouseClick(test::part<QPushButton>(login, QStringLiteral("pinKeySubmit")), Qt::LeftButton);
            POS_TRY_COMPARE(error->text(), sentence);
            QCOMPARE(login->entry().digits, QString());
            QVERIFY(!login->entry().busy);
        }
        QCOMPARE(gate.screen(), GateScreen::login);
    }

    // A revoked till whose send failed in a way that is retried offers
    // "Try again", not the discard; pressing it sends, and the button says so.
    void handoverRetriedOffersTryAgain()
    {
        m_till->fx.signIn();
        std::shared_ptr<AppDb> db = m_till->container.read(dbProvider);
        for (int i = 0; i < 3; ++i) {
            const Json sale = {{"event_id", "evt-" + std::to_string(i)}, {"invoice_number", "BLR01-T1/1000" + std::to_string(i)},
                {"items", Json::array({Json{{"variant_id", "var_salt_1kg"}, {"quantity", 1}}})},
                {"totals", {{"total_minor", 2800}}}, {"payments", Json::array()}};
            test::await(db->enqueue(QString::fromStdString(sale.dump())));
        }
        m_till->fx.backend.forceAnswer("POST", "/terminal/handover", 502, std::string());
        AppGate gate(m_till->container, *m_clock);
        gate.resize(1280, 800);
        gate.show();
        test::await(m_till->container.read(deviceControllerProvider)->lockDevice());
        QCOMPARE(gate.screen(), GateScreen::deviceDisabled);
        auto* button = test::part<QPushButton>(&gate, QStringLiteral("disabledAction"));
        QVERIFY(button);
        QCOMPARE(button->text(), QStringLiteral("Try again"));
        QVERIFY(button->isEnabled());
        QCOMPARE(test::part<QLabel>(&gate, QStringLiteral("disabledProblem"))->text(),
            QStringLiteral("Could not send the bills (502). Trying again soon."));

        m_till->fx.backend.setDelay("POST", "/terminal/handover", 200ms);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(button->text(), QStringLiteral("Sending…"));
        QVERIFY(!button->isEnabled());
        POS_TRY_COMPARE(button->text(), QStringLiteral("Pair again"));
        QCOMPARE(test::part<QLabel>(&gate, QStringLiteral("authMessage"))->text(),
            QStringLiteral("Contact your admin to activate this terminal again."));
        QCOMPARE(int(m_till->fx.backend.snapshot().acceptedSales.size()), 3);
    }

    // The update-required screen names the release of the manifest as it
    // is now, after every check.
    void updateRequiredFollowsTheManifest()
    {
        const QString running = Env::appVersion;
        Env::appVersion = QStringLiteral("1.0.0");
        const auto restore = qScopeGuard([running] { Env::appVersion = running; });
        m_till->fx.signIn();
        std::shared_ptr<AppDb> db = m_till->container.read(dbProvider);
        const TerminalInfo info = test::await(m_till->container.read(backendProvider)->me());
        // The sync loop judges its grace on the system clock: a sync it has
        // not finished yet must not look 72 hours old.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        test::await(db->saveTerminal(info, QStringLiteral("install-1"), now, now));
        const auto publish = [this](const char* version) {
            const Json manifest = {{"version", version}, {"min_version", "2.0.0"},
                {"files", {{"windows", {{"url", std::string("https://downloads.example.in/pos-") + version + ".exe"}}}}}};
            m_till->fx.backend.setStaticFile("/release/latest.json", manifest.dump(), "application/json");
        };
        publish("2.0.0");
        AppGate gate(m_till->container, *m_clock);
        gate.resize(1280, 800);
        gate.show();
        test::await(m_till->container.read(releaseProvider)->check(true));
        POS_TRY_COMPARE(gate.screen(), GateScreen::updateRequired);
        const auto message = [&gate] { return test::part<QLabel>(&gate, QStringLiteral("authMessage"))->text(); };
        const auto download = [&gate] { return test::part<QPushButton>(&gate, QStringLiteral("blockedSecondAction"))->text(); };
        // The old screen goes at the next turn of the event loop.
        POS_TRY_VERIFY(message().contains(QStringLiteral("version 2.0.0 or newer")));
        QCOMPARE(download(), QStringLiteral("Download 2.0.0"));

        publish("2.1.0");
        test::await(m_till->container.read(releaseProvider)->check(true));
        QCOMPARE(gate.screen(), GateScreen::updateRequired);
        POS_TRY_VERIFY(message().contains(QStringLiteral("version 2.1.0 or newer")));
        QCOMPARE(download(), QStringLiteral("Download 2.1.0"));
    }

    // 300 s without input locks the shell under the PIN overlay; the open
    // bill is the same after the PIN.
    void idleLockKeepsTheOpenBill()
    {
        QPointer<QLineEdit> bill;
        AppGate gate(m_till->container, *m_clock, [&bill](ProviderContainer&) -> QWidget* {
            bill = new QLineEdit;
            bill->setObjectName(QStringLiteral("openBill"));
            return bill;
        });
        gate.resize(1280, 800);
        gate.show();
        pairAndSignIn(gate);
        QVERIFY(bill);
        QTest::keyClicks(bill, QStringLiteral("2 x Amul milk"));

        // Ticks every 10 s: the one at 299 s since the last key does not lock.
        m_clock->advanceSecs(299);
        QCOMPARE(gate.screen(), GateScreen::shell);
        m_clock->advanceSecs(1);
        QCOMPARE(gate.screen(), GateScreen::shellLocked);
        auto* overlay = test::part<LoginScreen>(&gate, QStringLiteral("screenLock"));
        QVERIFY(overlay);
        QVERIFY(overlay->isVisible());

        // A key on the overlay counts as activity but does not unlock.
        m_clock->advanceSecs(5);
        QTest::keyClick(overlay, Qt::Key_1);
        QCOMPARE(gate.idleLock()->lastActivity(), m_clock->now());
        QCOMPARE(gate.screen(), GateScreen::shellLocked);

        test::typeByHand(overlay, *m_clock, QStringLiteral("23456"));
        m_clock->advanceMs(150);
        QTest::keyClick(overlay, Qt::Key_Enter);
        POS_TRY_COMPARE(gate.screen(), GateScreen::shell);
        QVERIFY(bill);
        QCOMPARE(gate.shell(), bill.data());
        QCOMPARE(bill->text(), QStringLiteral("2 x Amul milk"));
        POS_TRY_VERIFY(!gate.findChild<LoginScreen*>(QStringLiteral("screenLock")));
    }
};

POS_TEST_MAIN(AppGateTest)
#include "app_gate_test.moc"
