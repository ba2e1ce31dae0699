/*
 * Drives the login screen with simulated keys and clicks, and checks the PIN entry rules beneath
 * it as plain values. Before each test, init builds a fresh till with two cashiers and swaps in a
 * session controller whose status hook reads m_hold and m_statusFails, so a test can keep a PIN
 * check open or make it throw. Keys are timed by m_keys, a clock apart from the system clock the
 * controller uses, so the gaps between them are set by the test and not by the machine's speed.
 */
#include "core/providers/notifier.h"
#include "features/auth/session_controller_provider.h"
#include "pages/login/login_screen.h"
#include "pages/login/pin_entry.h"
#include "support/test_main.h"
#include "support/till_fixture.h"
#include "support/fake_clock.h"
#include "support/scan_keys.h"

#include <QCoroSignal>
#include <QLabel>
#include <QtTest>
#include <stdexcept>

using namespace pos;
using namespace std::chrono_literals;

namespace {

using test::shop::cashier;

} // namespace

// Qt Test runs all the slots on one object, so these members live on from test to test; init has
// to reset the flags and rebuild the till and the clock.
class LoginScreenTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TillFixture> m_till;
    // The keyboard's clock: the screen tells a person's keys from a scanner's by it.
    std::unique_ptr<test::FakeClock> m_keys;
    // Read when a check runs, and only after a hold has ended, so a test may change it at any time
    // before that.
    bool m_statusFails = false;
    // While set, a PIN check waits until released.
    bool m_hold = false;
    // Wakes a held check through its changed signal. An emit with nobody waiting is lost, so the
    // check must have started before a test emits.
    Notifier m_release;

    // Lets 150 ms pass before Enter, far above the 30 ms that still count as a scanner's pace, so
    // the PIN and its Enter read as typed by hand.
    void enter(LoginScreen& s, const QString& digits)
    {
        test::typeByHand(&s, *m_keys, digits);
        m_keys->advanceMs(150);
        QTest::keyClick(&s, Qt::Key_Enter);
    }

    QLabel* error(LoginScreen& s) { return test::part<QLabel>(&s, QStringLiteral("loginError")); }

private slots:
    void init()
    {
        m_till = std::make_unique<test::TillFixture>();
        m_keys = std::make_unique<test::FakeClock>();
        // The till's keyboard and the typing helpers share this clock, so a test sets the gap
        // between two keys by advancing it.
        test::useScanKeyboard(m_till->container, *m_keys);
        m_statusFails = false;
        m_hold = false;
        std::shared_ptr<AppDb> db = m_till->container.read(dbProvider);
        test::await(db->replaceCashiers(
            {cashier(QStringLiteral("u1"), QStringLiteral("Asha")), cashier(QStringLiteral("u2"), QStringLiteral("Ravi"))}));
        // The status check before each PIN stands in for a failing database.
        LoginHooks hooks;
        // The hook reads the flags through this at each check, so a test can change them long
        // after init has built the controller.
        hooks.checkStatus = [this]() -> QCoro::Task<void> {
            if (m_hold) {
                // Suspends the check without blocking the event loop, so the test can look at the
                // busy screen and click on it meanwhile.
                co_await qCoro(&m_release, &Notifier::changed);
            }
            if (m_statusFails) {
                throw std::runtime_error("database is locked");
            }
            co_return;
        };
        // Done before a test builds its screen, so the screen works with this controller and its
        // hook.
        m_till->container.overrideWith(
            sessionControllerProvider, std::make_shared<SessionController>(*db, SystemClock::instance(), hooks));
    }
    void cleanup()
    {
        // The till goes first: its keyboard was set up on m_keys, so the clock has to outlive it.
        m_till.reset();
        m_keys.reset();
    }

    void answerSentences_data()
    {
        QTest::addColumn<LoginResult>("answer");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("ok") << LoginResult(LoginOk{}) << QString();
        QTest::newRow("4 left") << LoginResult(LoginWrongPin{4}) << "Wrong PIN. 4 attempts left.";
        // One attempt takes the singular, so this row guards the wording apart from the count.
        QTest::newRow("1 left") << LoginResult(LoginWrongPin{1}) << "Wrong PIN. 1 attempt left.";
        // The sentence gives the whole seconds plus one: 30000 ms gives 30 + 1 = 31, and 12400 ms
        // gives 12 + 1 = 13. Plain rounding up would show 30 in the first case.
        QTest::newRow("fresh lock-out") << LoginResult(LoginLockedOut{30000ms}) << "Too many attempts. Try again in 31s.";
        QTest::newRow("12.4 s left") << LoginResult(LoginLockedOut{12400ms}) << "Too many attempts. Try again in 13s.";
        QTest::newRow("gone") << LoginResult(LoginUnknownUser{}) << "This cashier is no longer active.";
    }
    void answerSentences()
    {
        QFETCH(LoginResult, answer);
        QFETCH(QString, sentence);
        QCOMPARE(loginAnswerSentence(answer), sentence);
    }

    // The digit rules: six at most, Enter with five does nothing, the
    // error stays on backspace and goes with the next digit.
    void digitRules()
    {
        // Each step returns a new PinEntry and leaves the old one as it was, so the result must be
        // assigned back.
        PinEntry e = PinEntry{}.select(QStringLiteral("u1"));
        for (QChar d : QStringLiteral("1234567")) {
            e = e.addDigit(d);
        }
        // The seventh digit is dropped; it neither replaces the sixth nor shifts the others.
        QCOMPARE(e.digits, QStringLiteral("123456"));
        e = e.removeDigit();
        QCOMPARE(e.submitFor(std::nullopt), PinEntry::Submit::none);
        // An answer of wrong PIN empties the digits, so the next backspace has nothing to remove
        // and must still leave the sentence in place.
        e = e.withAnswer(LoginWrongPin{2});
        QCOMPARE(e.digits, QString());
        e = e.removeDigit();
        QCOMPARE(e.error, QStringLiteral("Wrong PIN. 2 attempts left."));
        e = e.addDigit(u'1');
        QCOMPARE(e.error, std::nullopt);
        // With neither cashier nor digits the missing cashier is reported first. Given u1 as the
        // argument, the cashier is settled and the missing digits make Enter do nothing.
        QCOMPARE(PinEntry{}.submitFor(std::nullopt), PinEntry::Submit::needCashier);
        QCOMPARE(PinEntry{}.submitFor(QStringLiteral("u1")), PinEntry::Submit::none);
    }

    // Only a scanner's signature is a scan on the pad: many keys, each far
    // faster than a person's, ended by Enter or Tab (or more keys than a PIN
    // without an ending).
    void scannedBurstRule_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("slowestMs");
        QTest::addColumn<int>("ending");
        QTest::addColumn<bool>("scanned");
        // The endings travel as int, a type Qt's meta-type system knows without a declaration; the
        // test casts them back.
        const int enter = int(ScanEnding::enter);
        const int tab = int(ScanEnding::tab);
        const int none = int(ScanEnding::none);
        QTest::newRow("barcode, Enter") << "8901234567890" << 8 << enter << true;
        QTest::newRow("barcode, Tab") << "8901234567890" << 8 << tab << true;
        QTest::newRow("barcode, no ending") << "8901234567890" << 8 << none << true;
        // The limit itself still counts as a scan: 30 ms passes here, while 31 ms in a later row
        // does not.
        QTest::newRow("six keys at the limit") << "123456" << 30 << enter << true;
        // Six keys are also a full PIN, so without an ending speed alone is not enough; the
        // thirteen keys above are more than a PIN can have.
        QTest::newRow("six quick keys, no ending") << "123456" << 8 << none << false;
        QTest::newRow("five quick keys") << "12345" << 8 << enter << false;
        QTest::newRow("just slower than a scanner") << "123456" << 31 << enter << false;
        QTest::newRow("fast typist, 60 ms") << "123456" << 60 << enter << false;
        QTest::newRow("fast typist, 80 ms") << "123456" << 80 << enter << false;
    }
    void scannedBurstRule()
    {
        QFETCH(QString, code);
        QFETCH(int, slowestMs);
        QFETCH(int, ending);
        QFETCH(bool, scanned);
        // The slowest gap is passed whole and the value before it is half of that: 31 gives 15 and
        // 31. A rule that looked only at the smaller value would take the 31 ms row for a scan and
        // fail here.
        const ScanRead burst{code, ScanEnding(ending), std::chrono::milliseconds(slowestMs / 2), std::chrono::milliseconds(slowestMs)};
        QCOMPARE(PinEntry::scannedBurst(burst), scanned);
    }

    // A person typing fast on the lock's pad at the smallest till screen:
    // the PIN is checked, and the whole pad is in sight.
    void aFastTypistIsNoScanner_data()
    {
        QTest::addColumn<int>("gapMs");
        QTest::newRow("60 ms") << 60;
        QTest::newRow("70 ms") << 70;
        QTest::newRow("80 ms") << 80;
        QTest::newRow("120 ms") << 120;
    }
    void aFastTypistIsNoScanner()
    {
        QFETCH(int, gapMs);
        QWidget window;
        window.resize(1024, 600);
        // The window owns the screen and sits on the stack, so both are gone before cleanup drops
        // the till they use.
        auto* s = new LoginScreen(m_till->container, QStringLiteral("u1"), &window);
        s->resize(window.size());
        window.show();
        // A widget not yet shown has an empty visible region, so the key sizes can be compared
        // only once the window is up.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (const char* name : {"pinKey1", "pinKey0", "pinKeySubmit", "pinKeyBackspace"}) {
            auto* key = test::part<QWidget>(s, QString::fromUtf8(name));
            // The visible region leaves out what a parent clips, so it has the key's full size
            // only when no edge of the key is cut off.
            const QRect shown = key->visibleRegion().boundingRect();
            QVERIFY2(shown.size() == key->size(), name);
        }
        test::typeByHand(s, *m_keys, QStringLiteral("123456"), std::chrono::milliseconds(gapMs));
        QCOMPARE(s->entry().digits, QStringLiteral("123456"));
        // Enter gets the same gap as the digits, so the whole run keeps one typist's rhythm,
        // ending included.
        m_keys->advanceMs(gapMs);
        QTest::keyClick(s, Qt::Key_Return);
        // The check is a coroutine that may finish after the key press returns, so the session is
        // polled for.
        POS_TRY_VERIFY(m_till->container.read(sessionControllerProvider)->state().session);
    }

    // A login that fails with an error frees the keypad and says so.
    void failedCheckFreesTheKeypad()
    {
        LoginScreen s(m_till->container);
        s.resize(1280, 800);
        s.show();
        // The chips may appear some time after show, so the test waits for one before it uses the
        // pointer.
        POS_TRY_VERIFY(s.findChild<QPushButton*>(QStringLiteral("cashierChip_u1")));
        QTest::mouseClick(s.findChild<QPushButton*>(QStringLiteral("cashierChip_u1")), Qt::LeftButton);
        // From here the hook throws, so the check ends with an exception instead of a login
        // answer.
        m_statusFails = true;
        enter(s, QStringLiteral("123456"));
        POS_TRY_COMPARE(error(s)->text(), QStringLiteral("Could not check the PIN. Try again."));
        // The error path must drop busy as well, or the keypad would stay locked with no answer to
        // come.
        QVERIFY(!s.entry().busy);
        QCOMPARE(s.entry().digits, QString());

        m_statusFails = false;
        // The same screen is used again: typing clears the error, and this time the pad's own
        // submit key sends the PIN instead of Enter.
        test::typeByHand(&s, *m_keys, QStringLiteral("123456"));
        QCOMPARE(error(s)->text(), QString());
        QTest::mouseClick(test::part<QPushButton>(&s, QStringLiteral("pinKeySubmit")), Qt::LeftButton);
        POS_TRY_VERIFY(m_till->container.read(sessionControllerProvider)->state().session);
    }

    // The overlay for a cashier a sync removed.
    void overlayForRemovedCashier()
    {
        // The id is not among the two cashiers init stores, which is how a removed cashier looks
        // to the database.
        LoginScreen s(m_till->container, QStringLiteral("gone"));
        s.resize(1280, 800);
        s.show();
        POS_TRY_COMPARE(s.findChild<QLabel*>(QStringLiteral("authMessage"))->text(),
            QStringLiteral("Enter the PIN for this cashier to continue."));
        // The overlay is tied to one cashier, so it must not offer the list to pick another.
        QVERIFY(!s.findChild<QWidget*>(QStringLiteral("loginCashiers")));
        enter(s, QStringLiteral("123456"));
        POS_TRY_COMPARE(error(s)->text(), QStringLiteral("This cashier is no longer active."));
    }

    // A scan on the keypad (the overlay takes the keys while locked) is no
    // PIN, however it ends: its digits go again, nothing is checked and no
    // attempt is spent, and the pad says so. Digits typed before it stay.
    void aScanIsNoPin_data()
    {
        QTest::addColumn<int>("ending");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Tab") << int(Qt::Key_Tab);
        QTest::newRow("a pause") << int(Qt::Key_unknown);
    }
    void aScanIsNoPin()
    {
        QFETCH(int, ending);
        LoginScreen s(m_till->container, QStringLiteral("u1"));
        s.resize(1280, 800);
        s.show();
        // A real wrong PIN spends the first attempt, so the count at the end can show whether the
        // scans spent any.
        enter(s, QStringLiteral("999999"));
        POS_TRY_COMPARE(error(s)->text(), QStringLiteral("Wrong PIN. 4 attempts left."));

        // The 500 ms keep the scan apart from earlier keys. The 300 ms after it are the pause that
        // ends a scan sent without a closing key.
        const auto scan = [&] {
            m_keys->advanceMs(500);
            test::typeScan(&s, *m_keys, QStringLiteral("8901234567890"), 8ms, Qt::Key(ending));
            m_keys->advanceMs(300);
        };
        scan();
        QCOMPARE(s.entry().digits, QString());
        QVERIFY(!s.entry().busy);
        QCOMPARE(error(s)->text(), QStringLiteral("Scanned code ignored. Type your PIN."));
        // The first typed digit takes the notice away, and these two digits are what the second
        // scan must leave alone.
        test::typeByHand(&s, *m_keys, QStringLiteral("12"));
        QCOMPARE(error(s)->text(), QString());
        scan();
        QCOMPARE(s.entry().digits, QStringLiteral("12"));
        QVERIFY(!s.entry().busy);
        QCOMPARE(error(s)->text(), QStringLiteral("Scanned code ignored. Type your PIN."));

        // The next wrong PIN is the second one.
        enter(s, QStringLiteral("9999"));
        // The four digits join the kept 12 to make 129999, a full PIN that gets checked. Had
        // either scan cost an attempt, fewer than 3 would be left.
        POS_TRY_COMPARE(error(s)->text(), QStringLiteral("Wrong PIN. 3 attempts left."));
    }

    // While a PIN is being checked another cashier cannot be picked: the
    // answer belongs to the one chosen.
    void chipsWaitForThePinCheck()
    {
        LoginScreen s(m_till->container);
        s.resize(1280, 800);
        s.show();
        POS_TRY_VERIFY(s.findChild<QPushButton*>(QStringLiteral("cashierChip_u2")));
        auto* asha = s.findChild<QPushButton*>(QStringLiteral("cashierChip_u1"));
        auto* ravi = s.findChild<QPushButton*>(QStringLiteral("cashierChip_u2"));
        QTest::mouseClick(asha, Qt::LeftButton);
        // Set before Enter, so the check stops inside the hook and the screen stays busy until the
        // release.
        m_hold = true;
        enter(s, QStringLiteral("999999"));
        // Checked without waiting: busy must be set by the time the Enter key press returns, or a
        // quick tap could still change the cashier.
        QVERIFY(s.entry().busy);
        QVERIFY(!asha->isEnabled());
        QVERIFY(!ravi->isEnabled());
        QTest::mouseClick(ravi, Qt::LeftButton);
        QCOMPARE(s.entry().selected, std::optional<QString>(QStringLiteral("u1")));

        // Resumes the held check. m_hold stays set, but no later check starts in this test and
        // init clears it for the next.
        emit m_release.changed();
        POS_TRY_COMPARE(error(s)->text(), QStringLiteral("Wrong PIN. 4 attempts left."));
        QCOMPARE(s.entry().selected, std::optional<QString>(QStringLiteral("u1")));
        QVERIFY(asha->isEnabled());
        QVERIFY(ravi->isEnabled());
        // The same click that did nothing during the check must now work, which shows that the
        // lock was lifted and not just the look of the chip.
        QTest::mouseClick(ravi, Qt::LeftButton);
        QCOMPARE(s.entry().selected, std::optional<QString>(QStringLiteral("u2")));
    }
};

POS_TEST_MAIN(LoginScreenTest)
#include "login_screen_test.moc"
