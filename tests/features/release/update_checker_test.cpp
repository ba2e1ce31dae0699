/*
 * Runs UpdateChecker, then ReleaseController and UpdateStatusNotifier on top of it, against a fake
 * backend, a hand-moved clock and a database in a temporary folder. Qt Test calls init() before
 * each test function and data row, so each starts with an unchecked release and 1.5.0 published. A
 * test publishes a manifest, moves the clock, refreshes, and then compares three things: the
 * release returned, the number of manifest requests, and the preferences release_latest and
 * release_checked_at. A refused or failed download has to leave the first release in place.
 */
#include "core/db/app_db.h"
#include "features/release/release_controller.h"
#include "features/release/update_checker.h"
#include "support/await.h"
#include "support/backend_fixture.h"
#include "support/pending_task.h"
#include "support/test_main.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace pos;

namespace {

const std::string kManifest = "/releases/pos/latest.json";

// The same arguments give the same text, which the tests rely on: release_latest is compared with
// this string whole, so the preference has to hold the manifest as served. With the default
// minimum of 0.0.0 no ordinary version falls below it, so an update is required only where a test
// passes a higher one.
std::string manifest(const char* version, const char* minVersion = "0.0.0")
{
    return Json{{"version", version}, {"min_version", minVersion}, {"notes", "Faster billing"},
        {"files", {{"windows", {{"url", "https://dl.example.in/pos.exe"}}}}}}
        .dump();
}

} // namespace

class UpdateCheckerTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Owns the clock and the backend that the checker is built with, so it has to be made before
    // the database and the checker and be dropped after them.
    std::unique_ptr<test::BackendFixture> m_fx;
    std::shared_ptr<AppDb> m_db;
    std::shared_ptr<UpdateChecker> m_checker;

    test::FakeClock& clock() { return m_fx->clock; }
    fakebackend::FakeBackend& backend() { return m_fx->backend; }
    // Counts requests as they reach the backend, not finished answers: the test with a delayed
    // manifest sees 2 here while the second answer is still held back.
    int downloads() { return backend().callCount("GET", kManifest); }
    std::optional<QString> pref(const char* name) { return test::await(m_db->getPref(QString::fromLatin1(name))); }
    // Waits for the result, so the preferences can be read straight after. The test that needs to
    // move the clock during a download starts the task itself instead.
    std::optional<ReleaseInfo> refresh(bool force = false) { return test::await(m_checker->refresh(force)); }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_fx = std::make_unique<test::BackendFixture>();
        m_db = m_fx->openDb(m_dir->path());
        m_checker = std::make_shared<UpdateChecker>(m_db, clock(), QString::fromStdString(backend().urlFor(kManifest)));
        backend().setStaticFile(kManifest, manifest("1.5.0"), "application/json");
    }
    void cleanup()
    {
        // Released in the reverse order of init(): the checker was handed the database and the
        // fixture's clock. The temporary folder stays until the next init() replaces it, after the
        // database has been let go.
        m_checker.reset();
        m_db.reset();
        m_fx.reset();
    }

    // Walks the half-hour limit on its two sides. With T as the start, downloads happen at T, at
    // T+600 s because it is forced, and at T+2400 s, which is 1800 s after the forced one; the
    // plain refreshes at T+600 s and T+2399 s are answered from the kept release.
    void throttle()
    {
        // A check 5 minutes before this start does not hold back the first one.
        test::await(m_db->setPref(
            QStringLiteral("release_checked_at"), clock().now().addSecs(-300).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))));
        QCOMPARE(refresh()->version, QStringLiteral("1.5.0"));
        QCOMPARE(downloads(), 1);
        QCOMPARE(pref("release_latest"), QString::fromStdString(manifest("1.5.0")));
        QCOMPARE(test::await(m_checker->checkedAt()), clock().now());

        clock().advanceSecs(600);
        backend().setStaticFile(kManifest, manifest("1.6.0"), "application/json");
        // 1.6.0 is already published, but only 600 s have passed since the first download, so the
        // kept 1.5.0 is returned and the request count stays at 1.
        QCOMPARE(refresh()->version, QStringLiteral("1.5.0"));
        QCOMPARE(downloads(), 1);

        QCOMPARE(refresh(true)->version, QStringLiteral("1.6.0"));
        QCOMPARE(downloads(), 2);

        // The wait is counted from the forced check, not from the first one: counted from the
        // first, 600 + 1799 = 2399 s would be past 1800 and this refresh would download. One more
        // second reaches exactly 1800, and that is enough.
        clock().advanceSecs(1799);
        refresh();
        QCOMPARE(downloads(), 2);
        clock().advanceSecs(1);
        refresh();
        QCOMPARE(downloads(), 3);
    }

    // A manifest that does not read changes neither preference.
    void badManifestKeepsRelease_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        // Valid JSON with a high min_version but no version. The manifest is dropped as a whole,
        // so a minimum without a release cannot take effect.
        QTest::newRow("no version") << 200 << R"({"notes":"x","min_version":"9.0.0"})";
        QTest::newRow("not JSON") << 200 << "<html>gateway</html>";
        QTest::newRow("server error") << 503 << "";
    }
    void badManifestKeepsRelease()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        refresh();
        // Read after the good refresh, then the clock moves 60 s. A failed check that stored its
        // own time would therefore write a different text and show up in the comparison below.
        const std::optional<QString> checkedAt = pref("release_checked_at");
        clock().advanceSecs(60);
        if (status == 200) {
            backend().setStaticFile(kManifest, body.toStdString(), "application/json");
        } else {
            backend().forceAnswer("GET", kManifest, status, body.toStdString());
        }
        // Forced, because 60 s is far inside the half hour and a plain refresh would return 1.5.0
        // without touching the bad answer.
        const std::optional<ReleaseInfo> kept = refresh(true);
        QCOMPARE(kept->version, QStringLiteral("1.5.0"));
        QCOMPARE(pref("release_checked_at"), checkedAt);
        QCOMPARE(pref("release_latest"), QString::fromStdString(manifest("1.5.0")));
    }

    // A manifest that never comes ends at the download's limit on the
    // till's clock; the release stays.
    void aManifestThatNeverComesEndsAtItsLimit()
    {
        refresh();
        clock().advanceSecs(60);
        // The backend holds the answer for twice kWaitMs of real time, so what ends the check
        // below is the fake clock and not a late answer.
        backend().setDelay("GET", kManifest, std::chrono::milliseconds(test::kWaitMs * 2));
        test::PendingTask<std::optional<ReleaseInfo>> checking(m_checker->refresh(true));
        // The clock may move only once the request has arrived. The count is 2 because the first
        // refresh() made one.
        POS_TRY_COMPARE(downloads(), 2);
        // Pins the limit at 10000 ms: after 9999 the check is still running, even with pending
        // events handled, and the next millisecond ends it with the kept release.
        clock().advanceMs(9999);
        QCoreApplication::processEvents();
        QVERIFY(!checking.finished());
        clock().advanceMs(1);
        QVERIFY(checking.wait());
        QCOMPARE(checking.value()->version, QStringLiteral("1.5.0"));
        // Lets the held answer go before cleanup() drops the fixture.
        backend().releaseDelayed();
    }

    // An oversized manifest, or one reached through a redirect to an address
    // the till may not fetch from, is refused: the release stays.
    void oversizedOrRedirectedManifestRefused_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("past the limit") << "large";
        QTest::newRow("past the limit without a length") << "large stream";
        QTest::newRow("redirected off this machine over http") << "redirect";
    }
    void oversizedOrRedirectedManifestRefused()
    {
        QFETCH(QString, how);
        refresh();
        clock().advanceSecs(60);
        // Valid JSON, only too long.
        const std::string large = manifest("9.0.0") + std::string(UpdateChecker::kMaxManifestBytes, ' ');
        // Each case offers version 9.0.0, so a manifest that got through would show as a changed
        // version. The large one is the manifest plus kMaxManifestBytes spaces, over the limit by
        // exactly the manifest's own length; trailing spaces are legal JSON, so size is the only
        // ground for refusing it.
        if (how == QLatin1String("redirect")) {
            // 0.0.0.0 is not this machine's loopback by the rule, though a
            // connection there would reach the fake backend: a hop that was
            // followed shows as a request for the other file.
            backend().setStaticFile("/releases/pos/other.json", manifest("9.0.0"), "application/json");
            const std::string elsewhere = "http://0.0.0.0:" + std::to_string(backend().port()) + "/releases/pos/other.json";
            backend().forceAnswer("GET", kManifest, 302, std::string(), 1, {{"Location", elsewhere}});
        } else {
            // The last argument is true only for the "large stream" row, where no length is
            // announced and the limit has to be applied while the body is read.
            backend().setStaticFile(kManifest, large, "application/json", how == QLatin1String("large stream"));
        }
        QCOMPARE(refresh(true)->version, QStringLiteral("1.5.0"));
        QCOMPARE(pref("release_latest"), QString::fromStdString(manifest("1.5.0")));
        QCOMPARE(backend().callCount("GET", "/releases/pos/other.json"), 0);
    }

    // What is already stored may be unreadable too. A manifest without a version and a time that
    // does not parse each read as nothing held, not as an error.
    void unreadableKeptManifestIsNoRelease()
    {
        test::await(m_db->setPref(QStringLiteral("release_latest"), QStringLiteral(R"({"notes":"x"})")));
        QVERIFY(!test::await(m_checker->held()));
        test::await(m_db->setPref(QStringLiteral("release_checked_at"), QStringLiteral("yesterday")));
        QVERIFY(!test::await(m_checker->checkedAt()));
    }

    // Follows a release from the store to the status for a till running 1.4.2: kept 1.4.0 is
    // older, so up to date; then 1.5.0 arrives with minimum 1.4.3, and as 1.4.2 is below that the
    // update is required, not merely available.
    void controllerAndStatus()
    {
        test::await(m_db->setPref(QStringLiteral("release_latest"), QString::fromStdString(manifest("1.4.0"))));
        auto controller = std::make_shared<ReleaseController>(m_checker);
        UpdateStatusNotifier status(controller, QStringLiteral("1.4.2"));
        // Checked before the wait for the controller's first value, so the status has to be up to
        // date while nothing is known yet.
        QCOMPARE(status.state().kind, UpdateStatus::Kind::UpToDate);
        POS_TRY_VERIFY(controller->state().hasValue());
        // Showing the kept release costs no request; downloading waits for check().
        QCOMPARE(downloads(), 0);
        QCOMPARE(controller->current()->version, QStringLiteral("1.4.0"));

        backend().setStaticFile(kManifest, manifest("1.5.0", "1.4.3"), "application/json");
        test::await(controller->check());
        QCOMPARE(controller->current()->version, QStringLiteral("1.5.0"));
        QCOMPARE(status.state().kind, UpdateStatus::Kind::UpdateRequired);

        // Unreachable: the kept release is published again.
        backend().stop();
        // Has to be forced: the clock has not moved since the last check, so a plain one would be
        // held back and the stopped backend would not be tried.
        test::await(controller->check(true));
        QCOMPARE(controller->current()->version, QStringLiteral("1.5.0"));
    }
};

POS_TEST_GUILESS_MAIN(UpdateCheckerTest)
#include "update_checker_test.moc"
