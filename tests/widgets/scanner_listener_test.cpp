/*
 * Types simulated scans into a small window and checks which key bursts a scan listener reports as
 * codes. A test calls listen(), sends keys, then reads what the onScan and onRead callbacks
 * gathered, in places also the state of lastScanProvider. Timing runs on a fake clock, so idle
 * expiry is checked to the millisecond. Window and container are rebuilt around each test, so
 * listen() has to run after init().
 */
#include "core/providers/provider_container.h"
#include "hardware/scanner/last_scan_notifier.h"
#include "widgets/scanner/scan_listener.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "support/fake_clock.h"
#include "support/scan_keys.h"
#include "support/test_main.h"

using namespace pos;
using namespace std::chrono_literals;
using pos::test::sendScanKey;
using pos::test::typeScan;

class ScannerListenerTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ProviderContainer> m_container;
    test::FakeClock m_clock;
    std::shared_ptr<test::FakeKeyboardState> m_keyboard;
    std::unique_ptr<QWidget> m_scope;
    QLineEdit* m_field = nullptr;
    QPushButton* m_button = nullptr;
    QWidget* m_plain = nullptr;
    QStringList m_scans;
    std::vector<ScanRead> m_reads;

    // Call it once per test, before the first key: the callbacks append, so a second call would
    // double the entries.
    void listen(std::chrono::milliseconds idle = 200ms)
    {
        ScanListenerOptions options;
        options.onScan = [this](const QString& code) { m_scans << code; };
        options.onRead = [this](const ScanRead& read) { m_reads.push_back(read); };
        options.idle = idle;
        new ScanListener(m_scope.get(), *m_container, options);
    }

private slots:
    void init()
    {
        m_container = std::make_unique<ProviderContainer>();
        m_keyboard = test::useScanKeyboard(*m_container, m_clock);
        m_scope = std::make_unique<QWidget>();
        auto* column = new QVBoxLayout(m_scope.get());
        // The layout makes these widgets children of m_scope, so the raw pointers go stale in
        // cleanup() and are set again here for the next test.
        m_field = new QLineEdit;
        m_button = new QPushButton(QStringLiteral("Pay"));
        m_plain = new QWidget;
        m_plain->setFocusPolicy(Qt::StrongFocus);
        column->addWidget(m_field);
        column->addWidget(m_button);
        column->addWidget(m_plain);
        m_scope->show();
        // Focus counts only in an active window, so activation is awaited before the button takes
        // it. Starting on the button keeps the focus out of the text field, where a code would not
        // reach onScan.
        QApplication::setActiveWindow(m_scope.get());
        QVERIFY(QTest::qWaitForWindowActive(m_scope.get(), pos::test::kWaitMs));
        m_button->setFocus();
        m_scans.clear();
        m_reads.clear();
    }
    void cleanup()
    {
        // The window goes first, so its widgets do not outlive the container.
        m_scope.reset();
        m_container.reset();
    }

    // A key that no widget takes passes up to each parent; it counts once.
    void endingsAndTimings_data()
    {
        QTest::addColumn<int>("ending");
        QTest::addColumn<int>("gapMs");
        QTest::addColumn<int>("readEnding");
        QTest::addColumn<int>("slowestMs");

        QTest::newRow("Enter") << int(Qt::Key_Return) << 8 << int(ScanEnding::enter) << 8;
        QTest::newRow("numpad Enter") << int(Qt::Key_Enter) << 8 << int(ScanEnding::enter) << 8;
        QTest::newRow("Tab") << int(Qt::Key_Tab) << 30 << int(ScanEnding::tab) << 30;
    }
    void endingsAndTimings()
    {
        QFETCH(int, ending);
        QFETCH(int, gapMs);
        QFETCH(int, readEnding);
        QFETCH(int, slowestMs);
        listen();
        typeScan(m_plain, m_clock, QStringLiteral("8901234567"), std::chrono::milliseconds(gapMs), Qt::Key(ending));
        QCOMPARE(m_scans, QStringList{QStringLiteral("8901234567")});
        QCOMPARE(m_reads.size(), std::size_t(1));
        QCOMPARE(int(m_reads[0].ending), readEnding);
        // Evenly spaced keys make slowest and average equal: a gap of 8 ms gives 8000 microseconds
        // for both.
        QCOMPARE(m_reads[0].slowest, std::chrono::microseconds(std::chrono::milliseconds(slowestMs)));
        QCOMPARE(m_reads[0].average, std::chrono::microseconds(std::chrono::milliseconds(gapMs)));
        QCOMPARE(m_container->read(lastScanProvider)->state(), std::optional<QString>(QStringLiteral("8901234567")));
    }

    void noEndingKeyFinishesAfterTheIdleTimeUntouchedByRepeatsAndReleases()
    {
        listen();
        typeScan(m_plain, m_clock, QStringLiteral("12345678"), 10ms, Qt::Key_unknown);
        m_clock.advanceMs(100);
        // A held key repeats; releases come too: neither cancels the timer.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_8, Qt::NoModifier, QStringLiteral("8"), true);
        // Had the repeat restarted the timer at 100 ms, the code would end at 300 ms; had it
        // counted as a character, the code would read 123456788. Instead 100 + 99 = 199 ms is
        // still too early and one more reaches the idle time of 200.
        QCoreApplication::sendEvent(m_plain, &repeat);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_8, Qt::NoModifier, QStringLiteral("8"));
        QCoreApplication::sendEvent(m_plain, &release);
        m_clock.advanceMs(99);
        QVERIFY(m_scans.isEmpty());
        m_clock.advanceMs(1);
        QCOMPARE(m_scans, QStringList{QStringLiteral("12345678")});
        QCOMPARE(m_reads.at(0).ending, ScanEnding::none);
    }

    void shortOrSlowTypingReportsNothing()
    {
        listen();
        typeScan(m_plain, m_clock, QStringLiteral("123"), 10ms, Qt::Key_unknown);
        m_clock.advanceMs(1000); // three characters start no timer
        // More characters this time, but gaps of 120 ms are too slow for a scan.
        typeScan(m_plain, m_clock, QStringLiteral("12345"), 120ms);
        m_clock.advanceMs(1000);
        QVERIFY(m_scans.isEmpty());
        QVERIFY(m_reads.empty());
        QVERIFY(!m_container->read(lastScanProvider)->state());
    }

    void aTextFieldWithFocusGetsTheKeysNotOnScan()
    {
        listen();
        m_field->setFocus();
        QVERIFY(ScanListener::typing());
        typeScan(m_field, m_clock, QStringLiteral("ABC123"));
        // Focus in an editable field silences onScan alone; onRead and the provider still get the
        // code.
        QVERIFY(m_scans.isEmpty());
        QCOMPARE(m_reads.size(), std::size_t(1));
        QCOMPARE(m_container->read(lastScanProvider)->state(), std::optional<QString>(QStringLiteral("ABC123")));
        // Never consumed: the field typed the code itself.
        QCOMPARE(m_field->text(), QStringLiteral("ABC123"));

        m_field->setReadOnly(true);
        QVERIFY(!ScanListener::typing());
    }

    void capsLockIsReadWhenTheCodeFinishes()
    {
        listen();
        // Set after the listener was made, so a state remembered from construction would fail the
        // check.
        m_keyboard->caps = true;
        typeScan(m_plain, m_clock, QStringLiteral("abcd1234"));
        QVERIFY(m_reads.at(0).capsLock);
    }

    void aHiddenScopeHearsNothingAndDropsItsBurst()
    {
        listen();
        typeScan(m_plain, m_clock, QStringLiteral("12345678"), 10ms, Qt::Key_unknown);
        m_scope->hide();
        // Well past the idle time of 200 ms: a timer left running would have reported 12345678.
        m_clock.advanceMs(500);
        typeScan(m_scope.get(), m_clock, QStringLiteral("99999999"));
        m_scope->show();
        // A lone ending key, now that the scope is visible again: characters kept from either
        // burst would be finished by it and reported.
        sendScanKey(m_plain, Qt::Key_Return, QStringLiteral("\r"));
        QVERIFY(m_scans.isEmpty());
        QVERIFY(!m_container->read(lastScanProvider)->state());
    }

    void everyListenerOnScreenReportsTheSameBurst()
    {
        listen();
        QStringList second;
        ScanListenerOptions options;
        options.onScan = [&second](const QString& code) { second << code; };
        // Qt::Window makes this child a window of its own. The keys go to m_plain in the first
        // window, yet both listeners report.
        auto* dialog = new QWidget(m_scope.get(), Qt::Window);
        new ScanListener(dialog, *m_container, options);
        dialog->show();
        typeScan(m_plain, m_clock, QStringLiteral("8901234"));
        QCOMPARE(m_scans, QStringList{QStringLiteral("8901234")});
        QCOMPARE(second, QStringList{QStringLiteral("8901234")});
    }
};

POS_TEST_MAIN(ScannerListenerTest)
#include "scanner_listener_test.moc"
