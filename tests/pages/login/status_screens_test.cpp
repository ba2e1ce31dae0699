/*
 * Checks the status screens and the branding line by building each from plain values, with no till
 * or database behind them. The disabled screen is tested as a table: a row gives a HandoverState
 * and the sentence, button label and flags it must lead to, and a click on the one button must
 * reach just the callback its label stands for. The other screens are checked through counted
 * callbacks and by switching their busy state.
 */
#include "pages/login/device_disabled_screen.h"
#include "widgets/page/powered_by_torv.h"
#include "pages/login/service_blocked_screen.h"
#include "pages/login/sync_required_screen.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "support/test_main.h"

using namespace pos;

// Test data columns need a type known to Qt's meta-type system. The macro has to stand outside any
// namespace and before the first addColumn that uses the type.
Q_DECLARE_METATYPE(pos::HandoverState)

namespace {

// The defaults describe a handover with no problem, no discard offer and nothing lost. lostReturns
// and lostOfficeWrites are no parameters; rows that need them set them on the returned state.
HandoverState handover(qint64 waiting, bool sending, bool done = false, std::optional<QString> problem = std::nullopt,
    bool canDiscard = false, qint64 lost = 0)
{
    HandoverState s;
    s.waiting = waiting;
    s.sending = sending;
    s.done = done;
    s.problem = std::move(problem);
    s.canDiscard = canDiscard;
    s.lost = lost;
    return s;
}

} // namespace

class StatusScreensTest : public QObject {
    Q_OBJECT

private slots:
    void disabledScreen_data()
    {
        QTest::addColumn<HandoverState>("state");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("progress");
        // While sending, the button is disabled and the progress shows, so a second attempt cannot
        // start on top of the first.
        QTest::newRow("sending 3") << handover(3, true)
                                   << "Your admin disabled this terminal. Sending 3 unsent bill(s) to the office so none is lost."
                                   << "Sending…" << false << true;
        // A default state has nothing waiting but is not done either, so the sentence names no
        // count and the button still offers a retry.
        QTest::newRow("nothing waiting") << HandoverState{} << "Your admin disabled this terminal. Finishing up…"
                                         << "Try again" << true << false;
        // canDiscard decides the label: the problem alone would give "Try again", as in the
        // retried failure further down.
        QTest::newRow("discard offered") << handover(2, false, false, QStringLiteral("No connection"),
            true) << "Your admin disabled this terminal. Sending 2 unsent bill(s) to the office so none is lost."
                                         << "Discard unsent bills" << true << false;
        // Discard never starts while bills are being sent.
        QTest::newRow("discard offered, sending")
            << handover(2, true, false, std::nullopt, true)
            << "Your admin disabled this terminal. Sending 2 unsent bill(s) to the office so none is lost."
            << "Discard unsent bills" << false << true;
        // The problem's text is no part of the expected message; it has a label of its own, whose
        // visibility the test checks.
        QTest::newRow("retried failure")
            << handover(2, false, false, QStringLiteral("Could not send the bills (502). Trying again soon."))
            << "Your admin disabled this terminal. Sending 2 unsent bill(s) to the office so none is lost."
            << "Try again" << true << false;
        QTest::newRow("done") << handover(0, false, true) << "Contact your admin to activate this terminal again."
                              << "Pair again" << true << false;
        QTest::newRow("done, lost 2") << handover(0, false, true, std::nullopt, false,
            2) << "2 unsent bill(s) could not be handed over in time. Contact your admin to activate this terminal again."
                                      << "Pair again" << true << false;
        // The dropped returns come before the lost bills, and the advice to contact the admin
        // closes the message.
        HandoverState returnsLost = handover(0, false, true, std::nullopt, false, 2);
        returnsLost.lostReturns = 1;
        QTest::newRow("done, lost 2 and a return")
            << returnsLost
            << "1 return(s) or exchange(s) never answered by the office were dropped. 2 unsent bill(s) could not be handed over "
               "in time. Contact your admin to activate this terminal again."
            << "Pair again" << true << false;
        // Here lost stays 0, so the sentence about bills is left out altogether instead of naming
        // zero bills.
        HandoverState entriesLost = handover(0, false, true);
        entriesLost.lostReturns = 1;
        entriesLost.lostOfficeWrites = 2;
        QTest::newRow("done, lost a return and two back-office entries")
            << entriesLost
            << "1 return(s) or exchange(s) never answered by the office were dropped. 2 back-office entries never answered "
               "by the office were dropped. Contact your admin to activate this terminal again."
            << "Pair again" << true << false;
    }
    void disabledScreen()
    {
        QFETCH(HandoverState, state);
        QFETCH(QString, message);
        QFETCH(QString, label);
        QFETCH(bool, enabled);
        QFETCH(bool, progress);
        int pairAgain = 0;
        int tryAgain = 0;
        int discard = 0;
        // The callbacks go in as pair again, try again, discard. They look alike to the compiler,
        // so a mix-up would show only in the counters, which are declared before the screen and so
        // outlive it.
        DeviceDisabledScreen s(
            state, [&] { ++pairAgain; }, [&] { ++tryAgain; }, [&] { ++discard; });
        s.resize(1280, 720);
        s.show();
        // isVisible is true only when the window around the widget is shown too, so the progress
        // and problem checks need the screen up first.
        QVERIFY(QTest::qWaitForWindowExposed(&s, pos::test::kWaitMs));
        QCOMPARE(s.findChild<QLabel*>(QStringLiteral("authMessage"))->text(), message);
        auto* button = s.findChild<QPushButton*>(QStringLiteral("disabledAction"));
        QCOMPARE(button->text(), label);
        QCOMPARE(button->isEnabled(), enabled);
        QCOMPARE(s.findChild<QWidget*>(QStringLiteral("disabledProgress"))->isVisible(), progress);
        QCOMPARE(s.findChild<QLabel*>(QStringLiteral("disabledProblem"))->isVisible(), state.problem.has_value());
        // Clicked in every row, disabled ones included: a disabled button ignores the click, so
        // "sending 3" expects all three counters to stay 0.
        QTest::mouseClick(button, Qt::LeftButton);
        // Together the three comparisons demand exactly one call for an enabled button, and it
        // must be the one its label promises.
        QCOMPARE(pairAgain, enabled && label == QStringLiteral("Pair again") ? 1 : 0);
        QCOMPARE(discard, enabled && label == QStringLiteral("Discard unsent bills") ? 1 : 0);
        QCOMPARE(tryAgain, enabled && label == QStringLiteral("Try again") ? 1 : 0);
    }

    // Without a download the one button is "Check again"; with one, it
    // comes first and "Check again" follows.
    void blockedScreenButtons()
    {
        int checks = 0;
        int downloads = 0;
        ServiceBlockedScreen plain(
            QStringLiteral("This branch is switched off"), QStringLiteral("Paused."), AppIcon::pause, false, [&] { ++checks; });
        QVERIFY(!plain.findChild<QPushButton*>(QStringLiteral("blockedSecondAction")));
        auto* check = plain.findChild<QPushButton*>(QStringLiteral("blockedCheckAgain"));
        QTest::mouseClick(check, Qt::LeftButton);
        QCOMPARE(checks, 1);
        // The pointer taken earlier is used again after this call, so the button must be changed
        // in place and not rebuilt.
        plain.setBusy(true);
        QCOMPARE(check->text(), QStringLiteral("Checking…"));
        QVERIFY(!check->isEnabled());

        // The second action carries its label and callback together, so a screen built without one
        // has nothing to show for it.
        ServiceBlockedScreen update(
            QStringLiteral("Update required"), QStringLiteral("Install it."), AppIcon::systemUpdate, false, [&] { ++checks; },
            ServiceBlockedScreen::SecondAction{QStringLiteral("Download 2.1.0"), [&] { ++downloads; }});
        auto* download = update.findChild<QPushButton*>(QStringLiteral("blockedSecondAction"));
        QCOMPARE(download->text(), QStringLiteral("Download 2.1.0"));
        QTest::mouseClick(download, Qt::LeftButton);
        QCOMPARE(downloads, 1);

        // Built busy from the start, so the button must read "Syncing…" before any call of
        // setBusy.
        SyncRequiredScreen sync(true, [] {});
        auto* retry = sync.findChild<QPushButton*>(QStringLiteral("syncRetry"));
        QCOMPARE(retry->text(), QStringLiteral("Syncing…"));
        sync.setBusy(false);
        QCOMPARE(retry->text(), QStringLiteral("Retry sync"));
        QVERIFY(retry->isEnabled());
    }

    void poweredBy()
    {
        // One widget takes three brandings in turn, so each setBranding must replace what the one
        // before it decided.
        PoweredByTorv line;
        PosBranding own;
        own.appName = QStringLiteral("Kirana Mart");
        line.setBranding(own);
        QVERIFY(line.showsLine());
        own.showPoweredBy = false;
        line.setBranding(own);
        QVERIFY(!line.showsLine());
        // Untouched branding shows no line, so it is the own app name, with showPoweredBy left on,
        // that brings it out.
        line.setBranding(PosBranding{});
        QVERIFY(!line.showsLine());
    }
};

POS_TEST_MAIN(StatusScreensTest)
#include "status_screens_test.moc"
