/*
 * Drives the scanner check and the scanner test dialog from the outside, with fakes for the clock,
 * the device search and the product lookup, and a real encrypted database behind the device log. A
 * test starts one of the coroutines, keeps its task, finds the dialog among the top-level windows,
 * types or clicks in it, and only then awaits the task, which finishes once the dialog is done.
 * Results are checked three ways: the returned value, the texts on screen and the rows written to
 * the device log. Time moves only through the shared fake clock, which is how a scanner's fast
 * burst is told from a person's typing.
 */
#include "core/db/app_db.h"
#include "core/providers/notifier.h"
#include "core/providers/provider_container.h"
#include "core/storage/memory_secret_backend.h"
#include "hardware/log/hardware_log_provider.h"
#include "hardware/scanner/last_scan_notifier.h"
#include "hardware/scanner/scanned_product.h"
#include "features/settings/scanner_choice.h"
#include "widgets/scanner/no_scanner_dialog.h"
#include "widgets/scanner/scanner_check.h"
#include "widgets/scanner/scanner_test_dialog.h"

#include <QApplication>
#include <QCoroSignal>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "support/await.h"
#include "support/fake_clock.h"
#include "support/scan_keys.h"
#include "support/test_main.h"

using namespace pos;
using namespace std::chrono_literals;
using pos::test::await;
using pos::test::typeScan;

namespace {

// `scanner` is the finder's verdict on whether the device looks like a scanner; a keyboard is
// listed with false.
ScannerDevice dev(const char* id, const char* name, bool scanner)
{
    return ScannerDevice{QString::fromUtf8(id), QString::fromUtf8(name), QStringLiteral("USB"), scanner};
}

// The catalog the test dialog looks codes up in; `hold` keeps lookups
// waiting until released.
struct Catalog {
    // Shared between the fixture and running lookups, so a test can change the flags after the
    // lookup has been installed.
    QHash<QString, QString> names;
    bool failing = false;
    bool hold = false;
    Notifier released;
};

// Both parameters are taken by value so that they live in the coroutine's frame: a lookup
// suspended on `released` still owns its catalog and code after the caller has returned.
QCoro::Task<std::optional<QString>> lookUp(std::shared_ptr<Catalog> catalog, QString code)
{
    if (catalog->hold) {
        co_await qCoro(&catalog->released, &Notifier::changed);
    }
    // Tested after the wait, so a held lookup answers according to the flag's value at the time of
    // its release.
    if (catalog->failing) {
        throw std::runtime_error("database is locked");
    }
    // An unknown code ends as an empty optional, which differs from a product whose name is an
    // empty string.
    std::optional<QString> name;
    if (catalog->names.contains(code)) {
        name = catalog->names.value(code);
    }
    co_return name;
}

// Flattens a row to "action | outcome | message | detail", with "-" for a missing detail, so one
// string comparison covers all four.
QString rowText(const HardwareEventRow& r)
{
    return QStringList{r.action, r.outcome, r.message, r.detail.value_or(QStringLiteral("-"))}.join(QStringLiteral(" | "));
}

} // namespace

class ScannerCheckTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    test::FakeClock m_clock;
    std::shared_ptr<AppDb> m_db;
    std::shared_ptr<HardwareLog> m_log;
    std::unique_ptr<ProviderContainer> m_c;
    std::shared_ptr<test::FakeScannerFinder> m_finder;
    std::shared_ptr<Catalog> m_catalog;
    std::unique_ptr<QWidget> m_screen;

    // The device log, oldest first.
    QStringList rows()
    {
        // Log writes finish in the background, so reading before the log is idle could miss the
        // newest row. The events arrive newest first, and prepending turns them round.
        if (m_log->isBusy()) {
            QSignalSpy idle(m_log.get(), &HardwareLog::idle);
            idle.wait(pos::test::kWaitMs);
        }
        QStringList out;
        for (const HardwareEventRow& r : await(m_db->hardwareEventsNow())) {
            out.prepend(rowText(r));
        }
        return out;
    }

    // Dialogs open some time after the coroutine is called, so this polls the top-level windows
    // until a visible T turns up. Hidden ones are passed over, which keeps an already closed
    // dialog of the same type from being picked.
    template <class T>
    T* waitFor()
    {
        T* found = nullptr;
        const auto look = [&found] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* d = qobject_cast<T*>(w); d && d->isVisible()) {
                    found = d;
                }
            }
            return found != nullptr;
        };
        // The void lambda gives the macro a function it can leave with a bare return, which
        // waitFor, returning a T*, could not offer. After a timeout `found` is still null, so
        // callers must QVERIFY the pointer before using it.
        [&] { POS_TRY_VERIFY(look()); }();
        return found;
    }

    // The text of the message bar on the screen behind the dialogs, or an empty string when the
    // bar is absent or hidden.
    QString notice() const
    {
        auto* label = m_screen->findChild<QLabel*>(QStringLiteral("messageBar"));
        return label && label->isVisible() ? label->text() : QString();
    }

private slots:
    void init()
    {
        // Replacing the pointer deletes the previous test's directory. cleanup() has already
        // dropped the fixture's references to the database in it.
        m_dir = std::make_unique<QTemporaryDir>();
        m_db = AppDb::encrypted(std::make_shared<SecureStore>(std::make_shared<MemorySecretBackend>()), m_dir->path(), m_clock);
        // The lambda keeps its own reference to the database, so the database lives at least as
        // long as the log.
        m_log = std::make_shared<HardwareLog>([db = m_db] { return db; }, m_clock);
        m_c = std::make_unique<ProviderContainer>();
        m_c->overrideWith(hardwareLogProvider, m_log);
        test::useScanKeyboard(*m_c, m_clock);
        // By default no device is found, so ensureScanner opens its dialog unless a test changes
        // `next` or records a scan first.
        m_finder = std::make_shared<test::FakeScannerFinder>(ScannerStatus::listed({}));
        m_c->overrideWith<ScannerFinder>(scannerFinderProvider, m_finder);
        m_catalog = std::make_shared<Catalog>();
        m_catalog->names.insert(QStringLiteral("8901234"), QStringLiteral("Tea 250 g"));
        // The lambda only forwards to lookUp and is no coroutine itself, so a suspended lookup
        // does not depend on the lambda's capture.
        m_c->overrideWith(scannedProductProvider,
            std::make_shared<ScannedProductLookup>(ScannedProductLookup{[cat = m_catalog](QString code) { return lookUp(cat, code); }}));
        m_screen = std::make_unique<QWidget>();
        m_screen->resize(800, 600);
        // notice() relies on isVisible(), which is false for any child of a hidden window.
        m_screen->show();
    }
    void cleanup()
    {
        // Users go before what they use: the screen first, then the container that was passed by
        // reference to the dialogs' coroutines, then the log, which holds the database, and the
        // database last.
        m_screen.reset();
        m_c.reset();
        m_log.reset();
        m_db.reset();
    }

    void anyScanInThisRunSkipsTheCheck()
    {
        // One recorded scan is proof enough: the check returns without searching or logging.
        // `scanned` stays empty because the code was not read during this check.
        m_c->read(lastScanProvider)->scanned(QStringLiteral("123"));
        const ScannerCheckResult r = await(ensureScanner(m_screen.get(), *m_c));
        QVERIFY(r.ready);
        QVERIFY(!r.scanned);
        QCOMPARE(m_finder->searches, 0);
        QCOMPARE(rows(), QStringList{});
    }

    void checkWithoutDialog_data()
    {
        // `shape` is an index into the statuses array of the test function, and an empty
        // `preferred` means nothing is picked in Settings.
        QTest::addColumn<int>("shape");
        QTest::addColumn<QString>("preferred");
        QTest::addColumn<QStringList>("logged");

        QTest::newRow("scanner plugged in") << 0 << QString() << QStringList{};
        // This list has just the Dell keyboard, flagged as no scanner. It passes because its id
        // equals the picked one.
        QTest::newRow("picked keyboard counts even if it does not look like a scanner") << 1 << "win:413c:2113" << QStringList{};
        // The picked id is not in the list, but the Honeywell is flagged as a scanner, so the
        // check is still satisfied.
        QTest::newRow("picked one missing, another scanner present") << 0 << "win:dead:beef" << QStringList{};
        QTest::newRow("search failed: logged, billing goes on")
            << 2 << QString()
            << QStringList{"scanner_check | failed | The till could not look for scanners, so it did not ask for one. | "
                           "Picked in Settings: none\nAsking Linux for keyboards: cannot read"};
        QTest::newRow("cannot list: billing goes on silently") << 3 << QString() << QStringList{};
    }
    void checkWithoutDialog()
    {
        QFETCH(int, shape);
        QFETCH(QString, preferred);
        QFETCH(QStringList, logged);
        const ScannerStatus statuses[] = {
            ScannerStatus::listed({dev("win:413c:2113", "Dell KB216", false), dev("win:0c2e:0b61", "Honeywell", true)}),
            ScannerStatus::listed({dev("win:413c:2113", "Dell KB216", false)}),
            ScannerStatus::failed(QStringLiteral("Asking Linux for keyboards: cannot read")),
            ScannerStatus::unsupported(),
        };
        m_finder->next = statuses[shape];
        if (!preferred.isEmpty()) {
            m_c->read(scannerChoiceProvider)->setScannerId(preferred);
        }
        // Nobody would answer a dialog here, so the task finishing at all shows that none was
        // needed.
        const ScannerCheckResult r = await(ensureScanner(m_screen.get(), *m_c));
        QVERIFY(r.ready);
        QVERIFY(!r.scanned);
        QCOMPARE(m_finder->searches, 1);
        QCOMPARE(rows(), logged);
    }

    void scanningInTheDialogProvesTheScanner()
    {
        auto check = ensureScanner(m_screen.get(), *m_c);
        auto* dialog = waitFor<NoScannerDialog>();
        QVERIFY(dialog);
        // The keys go to the dialog itself, and the code they form ends the check and comes back
        // in `scanned`.
        typeScan(dialog, m_clock, QStringLiteral("ABC-42"));
        const ScannerCheckResult r = await(std::move(check));
        QVERIFY(r.ready);
        QCOMPARE(r.scanned, std::optional<QString>(QStringLiteral("ABC-42")));
        QCOMPARE(notice(), QStringLiteral("Scanner is working"));
        // The failed row records the state in which the dialog opened, the ok row how it was
        // resolved, so one successful check leaves two rows.
        QCOMPARE(rows(), (QStringList{"scanner_check | failed | No scanner detected. | Picked in Settings: none\n"
                                      "Keyboard-type devices plugged in: none",
                             "scanner_check | ok | Scanner worked: it read \"ABC-42\". | -"}));
        // The notice is timed by the fake clock, so advancing it by 2000 ms removes the notice
        // without a real wait.
        m_clock.advanceMs(2000);
        QCOMPARE(notice(), QString());
    }

    // "AB 1234" scanned while a button of the dialog has the focus: the
    // space inside the code presses nothing, the code is read whole.
    void aBurstNeverPressesTheFocusedButton()
    {
        auto check = ensureScanner(m_screen.get(), *m_c);
        auto* dialog = waitFor<NoScannerDialog>();
        QVERIFY(dialog);
        // Focus arrives only once the window is active, so it is polled. The test needs a focused
        // button, since Space normally clicks one.
        POS_TRY_VERIFY(qobject_cast<QPushButton*>(dialog->focusWidget()));
        QCOMPARE(dialog->focusWidget()->objectName(), QStringLiteral("noScannerContinue"));
        typeScan(dialog->focusWidget(), m_clock, QStringLiteral("AB 1234"));
        const ScannerCheckResult r = await(std::move(check));
        QVERIFY(r.ready);
        QCOMPARE(r.scanned, std::optional<QString>(QStringLiteral("AB 1234")));
        QCOMPARE(rows().last(), QStringLiteral("scanner_check | ok | Scanner worked: it read \"AB 1234\". | -"));

        auto shown = openScannerTestDialog(m_screen.get(), *m_c, std::nullopt);
        auto* test = waitFor<ScannerTestDialog>();
        QVERIFY(test);
        POS_TRY_VERIFY(qobject_cast<QPushButton*>(test->focusWidget()));
        QCOMPARE(test->focusWidget()->objectName(), QStringLiteral("scannerTestDone"));
        QSignalSpy readShown(test, &ScannerTestDialog::readShown);
        // Half a second on the fake clock separates this burst from the keys before it. The same
        // pause before the lone Space further down makes that key count as typing, so it presses
        // Done and lets the task finish.
        m_clock.advanceMs(500);
        typeScan(test->focusWidget(), m_clock, QStringLiteral("AB 1234"));
        POS_TRY_COMPARE(readShown.size(), 1);
        // Had the space inside the code pressed Done, the dialog would be closed by now.
        QVERIFY(test->isVisible());
        QCOMPARE(test->findChild<QLabel*>(QStringLiteral("scannerTestRead"))->text(), QStringLiteral("Read: AB 1234"));
        // A key typed by a person still works the button.
        m_clock.advanceMs(500);
        QTest::keyClick(test->focusWidget(), Qt::Key_Space);
        await(std::move(shown));
    }

    void retryUntilFoundAndContinueWithout()
    {
        // Two keyboards but nothing flagged as a scanner: the dialog opens, and its retry message
        // can name them as candidates to pick.
        m_finder->next = ScannerStatus::listed({dev("win:413c:2113", "Dell KB216", false), dev("win:046d:c534", "USB Receiver", false)});
        auto check = ensureScanner(m_screen.get(), *m_c);
        auto* dialog = waitFor<NoScannerDialog>();
        QVERIFY(dialog);
        auto* retry = dialog->findChild<QPushButton*>(QStringLiteral("noScannerRetry"));
        QTest::mouseClick(retry, Qt::LeftButton);
        // The search runs asynchronously, so the message may be read only after checking has
        // ended.
        POS_TRY_VERIFY(!dialog->isChecking());
        QCOMPARE(dialog->message(),
            std::optional<QString>(QStringLiteral("Still no scanner found. If yours is one of these, pick it in Settings > "
                                                  "Devices, or scan a barcode to test it: Dell KB216, USB Receiver.")));
        QCOMPARE(dialog->facts(), std::optional<QString>(QStringLiteral(
                                      "Picked in Settings: none\nKeyboard-type devices plugged in: Dell KB216 (USB, "
                                      "win:413c:2113); USB Receiver (USB, win:046d:c534)")));
        QVERIFY(dialog->findChild<QWidget*>(QStringLiteral("noScannerFacts")));
        QVERIFY(dialog->findChild<QLabel*>(QStringLiteral("noScannerMessage"))->isVisible());

        // With no devices at all there is nothing to suggest, so the message turns to cable and
        // pairing advice.
        m_finder->next = ScannerStatus::listed({});
        QTest::mouseClick(retry, Qt::LeftButton);
        POS_TRY_COMPARE(dialog->message(), std::optional<QString>(QStringLiteral(
                                            "Still no scanner found. Check the cable, or that the scanner is paired and "
                                            "switched on.")));

        // A retry that finds a scanner closes the dialog and ends the check. `scanned` stays
        // empty, because a device was found but no code was read.
        m_finder->next = ScannerStatus::listed({dev("win:0c2e:0b61", "Honeywell 1900", true)});
        QTest::mouseClick(retry, Qt::LeftButton);
        const ScannerCheckResult r = await(std::move(check));
        QVERIFY(r.ready);
        QVERIFY(!r.scanned);
        QCOMPARE(notice(), QStringLiteral("Scanner connected: Honeywell 1900"));
        const QStringList logged = rows();
        // The opening failure, two fruitless retries and the final success make four rows.
        QCOMPARE(logged.size(), 4);
        QVERIFY(logged[1].startsWith(QStringLiteral("scanner_check | failed | Retry: still no scanner detected. | ")));
        QCOMPARE(logged[3], QStringLiteral("scanner_check | ok | Scanner connected: Honeywell 1900. | win:0c2e:0b61, USB"));

        // Continue without scanner.
        auto again = ensureScanner(m_screen.get(), *m_c);
        // A QCoro task starts running when it is called, not when it is awaited. `again` therefore
        // relies on having taken the Honeywell answer before this line replaces it.
        m_finder->next = ScannerStatus::listed({});
        await(std::move(again)); // scanner found: no dialog
        m_finder->next = ScannerStatus::listed({});
        // Nothing has been scanned in this test, so the check is not skipped, and the now empty
        // list brings the dialog back.
        auto third = ensureScanner(m_screen.get(), *m_c);
        auto* second = waitFor<NoScannerDialog>();
        QVERIFY(second);
        QTest::mouseClick(second->findChild<QPushButton*>(QStringLiteral("noScannerContinue")), Qt::LeftButton);
        const ScannerCheckResult without = await(std::move(third));
        // Declining is an answer of its own: the check ends with `ready` false and the log says
        // cancelled, not failed.
        QVERIFY(!without.ready);
        QCOMPARE(rows().last(), QStringLiteral("scanner_check | cancelled | Carried on without a scanner. | -"));
    }

    void retryThatCannotSearchLetsBillingGoOn()
    {
        auto check = ensureScanner(m_screen.get(), *m_c);
        auto* dialog = waitFor<NoScannerDialog>();
        QVERIFY(dialog);
        // A retry that finds nothing keeps the dialog open, but one that cannot search ends it
        // with `ready` true, just as a failed first search does.
        m_finder->next = ScannerStatus::failed(QStringLiteral("Asking Linux for keyboards: gone"));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("noScannerRetry")), Qt::LeftButton);
        const ScannerCheckResult r = await(std::move(check));
        QVERIFY(r.ready);
        QVERIFY(!r.scanned);
    }

    void testScans_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("gapMs");
        QTest::addColumn<int>("ending");
        QTest::addColumn<bool>("failingLookup");
        QTest::addColumn<QStringList>("checks"); // "+" good, "!" warning
        QTest::addColumn<QString>("logged");

        // The first check row sets the pattern: good checks come before warnings, and a single
        // warning is enough to turn the logged outcome from ok to failed.
        QTest::newRow("known product, Enter")
            << "8901234" << 8 << int(Qt::Key_Return) << false << QStringList{"+Finds: Tea 250 g", "+Ends each code with Enter"}
            << "scanner_test | ok | Test scan read \"8901234\": Tea 250 g. | Code \"8901234\" (7 characters), ended with "
               "Enter, 8 ms a key on average (slowest 8 ms)\nProduct: Tea 250 g";
        QTest::newRow("known product, Tab")
            << "8901234" << 8 << int(Qt::Key_Tab) << false
            << QStringList{"+Finds: Tea 250 g", "!The scanner ends each code with Tab, not Enter"}
            << "scanner_test | failed | Test scan read \"8901234\": The scanner ends each code with Tab, not Enter. | Code "
               "\"8901234\" (7 characters), ended with Tab, 8 ms a key on average (slowest 8 ms)\nProduct: Tea 250 g";
        // 51 ms a key draws the slowness warning while the 50 ms of the next row does not, so the
        // two rows pin both sides of the limit. Several warnings are joined with "; " in the log
        // message.
        QTest::newRow("unknown and slow")
            << "5555" << 51 << int(Qt::Key_Return) << false
            << QStringList{"+Ends each code with Enter", "!No product on this till has this code",
                   "!This scanner types slowly (up to 51 ms a key)"}
            << "scanner_test | failed | Test scan read \"5555\": No product on this till has this code; This scanner types "
               "slowly (up to 51 ms a key). | Code \"5555\" (4 characters), ended with Enter, 51 ms a key on average "
               "(slowest 51 ms)\nProduct: none on this till";
        // The code is in the catalog, but the lookup throws; the dialog reports it like an unknown
        // product.
        QTest::newRow("failed lookup counts as no product")
            << "8901234" << 50 << int(Qt::Key_Return) << true
            << QStringList{"+Ends each code with Enter", "!No product on this till has this code"}
            << "scanner_test | failed | Test scan read \"8901234\": No product on this till has this code. | Code "
               "\"8901234\" (7 characters), ended with Enter, 50 ms a key on average (slowest 50 ms)\nProduct: none on "
               "this till";
    }
    void testScans()
    {
        QFETCH(QString, code);
        QFETCH(int, gapMs);
        QFETCH(int, ending);
        QFETCH(bool, failingLookup);
        QFETCH(QStringList, checks);
        QFETCH(QString, logged);
        m_catalog->failing = failingLookup;
        // An earlier scan satisfies ensureScanner although the finder lists nothing. The visible
        // prompt below shows that this old code is not taken for the test's own result.
        m_c->read(lastScanProvider)->scanned(QStringLiteral("earlier"));
        auto shown = showScannerTestDialog(m_screen.get(), *m_c);
        auto* dialog = waitFor<ScannerTestDialog>();
        QVERIFY(dialog);
        QVERIFY(dialog->findChild<QLabel*>(QStringLiteral("scannerTestPrompt"))->isVisible());
        QSignalSpy readShown(dialog, &ScannerTestDialog::readShown);
        typeScan(dialog, m_clock, code, std::chrono::milliseconds(gapMs), Qt::Key(ending));
        POS_TRY_COMPARE(readShown.size(), 1);
        QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("scannerTestRead"))->text(), QStringLiteral("Read: ") + code);
        // The checks depend on the asynchronous lookup and can appear after the code itself is
        // shown, so they are polled for separately.
        POS_TRY_VERIFY(dialog->findChild<QWidget*>(QStringLiteral("scannerTestChecks")));
        QStringList shownChecks;
        for (QWidget* line : dialog->findChild<QWidget*>(QStringLiteral("scannerTestChecks"))->findChildren<QWidget*>(QStringLiteral("scannerCheck"))) {
            // The "ok" property carries the verdict; it is folded into a "+" or "!" prefix so that
            // one list comparison covers order, verdict and title.
            shownChecks << (line->property("ok").toBool() ? QStringLiteral("+") : QStringLiteral("!"))
                    + line->findChild<QLabel*>(QStringLiteral("scannerCheckTitle"))->text();
        }
        QCOMPARE(shownChecks, checks);
        QCOMPARE(rows(), QStringList{logged});
        auto* done = dialog->findChild<QPushButton*>(QStringLiteral("scannerTestDone"));
        QVERIFY(done);
        // The task completes only when the dialog closes, so awaiting it before this click would
        // wait in vain.
        done->click();
        await(std::move(shown));
    }

    void codeFromTheCheckThenLookingUpThenClosedDropsTheResult()
    {
        // A code handed over from the check comes without key timings or an ending key, so the
        // dialog shows it and asks for another scan instead of judging the scanner.
        auto shown = openScannerTestDialog(m_screen.get(), *m_c, QStringLiteral("ABC-42"));
        auto* dialog = waitFor<ScannerTestDialog>();
        QVERIFY(dialog);
        auto* note = dialog->findChild<QLabel*>(QStringLiteral("scannerTestNote"));
        QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("scannerTestRead"))->text(), QStringLiteral("Read: ABC-42"));
        QCOMPARE(note->text(), QStringLiteral("Scan again to check the product and the scanner's settings."));

        // Must be set before typing, because lookUp reads the flag as soon as it starts.
        m_catalog->hold = true;
        typeScan(dialog, m_clock, QStringLiteral("8901234"));
        QVERIFY(dialog->isLooking());
        QCOMPARE(note->text(), QStringLiteral("Looking it up…"));
        dialog->reject();
        await(std::move(shown));
        // Releases the lookup after its dialog has closed. A completed test scan logs one row, so
        // an empty log shows that the late result was dropped.
        emit m_catalog->released.changed();
        QCOMPARE(rows(), QStringList{});
    }
};

POS_TEST_MAIN(ScannerCheckTest)
#include "scanner_check_test.moc"
