/*
 * Checks when the report provider asks the backend and with which query, using a real
 * ProviderContainer over a fake backend, database and clock. A choice of range or a new last sync
 * time leads to a request, and the tests read the backend's log to count them. Because loading is
 * asynchronous, they wait with POS_TRY macros before comparing.
 */
#include "core/db/app_db.h"
#include "core/db/db_provider.h"
#include "core/providers/clock_provider.h"
#include "features/gate/backend_provider.h"
#include "features/reports/report_notifier.h"

#include <QTemporaryDir>
#include <QtTest>

#include "support/await.h"
#include "support/backend_fixture.h"
#include "support/test_main.h"

using namespace pos;
using pos::test::await;

namespace {

// One signed-in till with its providers. Signing in comes first because synced() calls the backend
// as this terminal, and the overrides are set before a test reads a provider.
struct ReportNotifierTill {
    ReportNotifierTill()
    {
        b.signIn();
        db = b.openDb(dir.path());
        container.overrideWith(dbProvider, db);
        container.overrideWith(backendProvider, b.sharedApi());
        // The clock is a member of the fixture, so the shared pointer gets a deleter that does
        // nothing; the default one would delete an object it does not own.
        container.overrideWith(clockProvider, std::shared_ptr<Clock>(&b.clock, [](Clock*) {}));
        synced(b.clock.now());
    }
    // Disposes the container while the database and the backend still exist. The members then go
    // in reverse order of declaration, the container before the database and the fixture last.
    ~ReportNotifierTill() { container.dispose(); }

    // Imitates a finished sync: fetches the terminal's details and stores them with the given
    // time.
    void synced(const QDateTime& at)
    {
        const TerminalInfo info = await(b.api->me());
        await(db->saveTerminal(info, QStringLiteral("install-1"), at, at));
    }
    // Only report requests are returned, so the call to me() in synced() does not disturb the
    // counts.
    std::vector<fakebackend::LoggedRequest> asked() const { return b.backend.requestsTo("GET", "/terminal/reports"); }

    test::BackendFixture b;
    QTemporaryDir dir;
    std::shared_ptr<AppDb> db;
    ProviderContainer container;
};

using Query = std::vector<std::pair<std::string, std::string>>;

} // namespace

class ReportNotifierTest : public QObject {
    Q_OBJECT

private slots:
    // Each choice of range is one request of exactly one form.
    void rangesToRequests()
    {
        ReportNotifierTill till;
        // The counts below are exact, so the terminal's row is loaded before the report is first
        // watched.
        POS_TRY_VERIFY(till.container.read(terminalConfigProvider)->state().hasValue());
        ProviderWatch<ReportNotifier> report = till.container.watch(reportProvider);
        POS_TRY_VERIFY(report->state().hasValue());
        QCOMPARE(till.asked().back().query, (Query{{"period", "30d"}}));

        const auto range = till.container.read(reportRangeProvider);
        QCOMPARE(range->chip(0), ReportRange::ofChip(0));
        POS_TRY_COMPARE(till.asked().size(), std::size_t(2));
        QCOMPARE(till.asked().back().query, (Query{{"period", "today"}}));
        // The same chip again still asks again.
        range->chip(0);
        POS_TRY_COMPARE(till.asked().size(), std::size_t(3));

        range->chip(3);
        POS_TRY_COMPARE(till.asked().size(), std::size_t(4));
        QCOMPARE(till.asked().back().query, (Query{{"period", "month"}}));
        // The request is logged before its answer is handled, so the test waits for the refresh to
        // end before it looks at value and error.
        POS_TRY_VERIFY(!report->state().refreshing);
        QVERIFY(report->state().hasValue() && !report->state().hasError());

        // A custom range sends the two dates and no period; the earlier requests send a period and
        // no dates.
        range->custom(QDate(2025, 3, 1), QDate(2025, 3, 31));
        POS_TRY_COMPARE(till.asked().size(), std::size_t(5));
        QCOMPARE(till.asked().back().query, (Query{{"date_from", "2025-03-01"}, {"date_to", "2025-03-31"}}));
        POS_TRY_VERIFY(!report->state().refreshing);
        QCOMPARE(report->state().value->dateFrom, QDate(2025, 3, 1));
        QCOMPARE(report->state().value->dateTo, QDate(2025, 3, 31));
    }

    // A successful sync (a new last sync time) fetches again; the row read
    // again with the same time does not.
    void aSyncFetchesAgain()
    {
        ReportNotifierTill till;
        POS_TRY_VERIFY(till.container.read(terminalConfigProvider)->state().hasValue());
        ProviderWatch<ReportNotifier> report = till.container.watch(reportProvider);
        POS_TRY_VERIFY(report->state().hasValue());
        const std::size_t before = till.asked().size();
        // The clock has to move, or the row would be stored with the same sync time and cause no
        // new request. The count is taken relative to what was asked before.
        till.b.clock.advanceMs(60000);
        till.synced(till.b.clock.now());
        POS_TRY_COMPARE(till.asked().size(), before + 1);
    }

    // The last report stays on screen while a newer read fails.
    void aFailedReloadKeepsTheReport()
    {
        ReportNotifierTill till;
        ProviderWatch<ReportNotifier> report = till.container.watch(reportProvider);
        POS_TRY_VERIFY(report->state().hasValue());
        till.b.backend.forceAnswer("GET", "/terminal/reports", 403, Json{{"error", {{"message", "Not on your plan"}}}});
        till.container.read(reportRangeProvider)->chip(1);
        // Error and value are present together: the 403 answer sets the error, and the report from
        // the first load stays beside it.
        POS_TRY_VERIFY(report->state().hasError());
        QVERIFY(report->state().hasValue());
        QCOMPARE(till.asked().back().query, (Query{{"period", "7d"}}));
    }

    // Leaving the page drops the range: it opens again on "30 Days".
    void opensAgainOnThirtyDays()
    {
        ReportNotifierTill till;
        {
            // The watch ends with this block. The range is only read, which does not keep it
            // alive, so it goes with the report and the choice of chip 0 is lost.
            ProviderWatch<ReportNotifier> report = till.container.watch(reportProvider);
            till.container.read(reportRangeProvider)->chip(0);
        }
        QVERIFY(!till.container.exists(reportRangeProvider));
        ProviderWatch<ReportNotifier> report = till.container.watch(reportProvider);
        QCOMPARE(till.container.read(reportRangeProvider)->state(), ReportRange::ofChip(2));
        POS_TRY_VERIFY(report->state().hasValue());
    }
};

POS_TEST_MAIN(ReportNotifierTest)
#include "report_notifier_test.moc"
