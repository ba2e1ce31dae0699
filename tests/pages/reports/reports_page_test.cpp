/*
 * Drives the whole reports page against a fake backend and checks the requests it sends, the
 * widgets it shows and the file it exports. Each test makes its own ReportsTill, which signs in,
 * puts in a clock moved by hand and supplies a temporary export folder. Loads and exports finish
 * later, so the tests click, wait with the POS_TRY macros and then read the widgets or the request
 * log. The page works on the till's container, so the till is declared first and outlives it.
 */
#include "core/providers/clock_provider.h"
#include "pages/reports/report_view.h"
#include "pages/reports/reports_page.h"
#include "widgets/controls/message_bar.h"
#include "widgets/dialogs/date_range_dialog.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "support/test_main.h"
#include "support/till_fixture.h"

using namespace pos;
using pos::test::part;

namespace {

struct ReportsTill : test::TillFixture {
    // The clock is a member of the fixture, so the shared pointer given to the container has a
    // deleter that does nothing; an ordinary one would delete an object it does not own.
    ReportsTill()
    {
        fx.signIn();
        // Retries wait on this clock, so a failure stays on screen.
        container.overrideWith(clockProvider, std::shared_ptr<Clock>(&fx.clock, [](Clock*) {}));
    }
    // The caller owns the page. It comes back without waiting for the first load, so a test can
    // still see the loading text.
    std::unique_ptr<ReportsPage> open(QSize size = {1280, 720})
    {
        ReportsPage::Options options;
        options.exportFolders = [path = docs.path()] { return path; };
        auto page = std::make_unique<ReportsPage>(container, options);
        page->resize(size);
        page->show();
        return page;
    }
    // The requests are in the order they came, so back() is the latest load and the size is the
    // number of loads so far.
    std::vector<fakebackend::LoggedRequest> asked() const { return fx.backend.requestsTo("GET", "/terminal/reports"); }

    // The folder and the exports in it are removed when the fixture goes.
    QTemporaryDir docs;
};

using Query = std::vector<std::pair<std::string, std::string>>;

} // namespace

class ReportsPageTest : public QObject {
    Q_OBJECT

private slots:
    void chipsAndExport()
    {
        ReportsTill till;
        auto page = till.open();
        POS_TRY_VERIFY(part(page.get(), QStringLiteral("reportView"))->isVisible());
        QCOMPARE(till.asked().back().query, (Query{{"period", "30d"}}));
        QVERIFY(part<QPushButton>(page.get(), QStringLiteral("reportsChip2"))->property("selected").toBool());

        QTest::mouseClick(part<QPushButton>(page.get(), QStringLiteral("reportsChip0")), Qt::LeftButton);
        // The count is awaited before the query is read, because until the second request arrives
        // back() is still the first one.
        POS_TRY_COMPARE(till.asked().size(), std::size_t(2));
        QCOMPARE(till.asked().back().query, (Query{{"period", "today"}}));
        QVERIFY(part<QPushButton>(page.get(), QStringLiteral("reportsChip0"))->property("selected").toBool());
        QVERIFY(!part<QPushButton>(page.get(), QStringLiteral("reportsChip2"))->property("selected").toBool());

        // Pressed twice: one export, shown busy while it runs.
        auto* exportButton = part<QPushButton>(page.get(), QStringLiteral("reportsExport"));
        QTest::mouseClick(exportButton, Qt::LeftButton);
        QVERIFY(!exportButton->isEnabled());
        // The button is already disabled when the first click returns, and Qt gives no mouse
        // presses to a disabled widget, so this one is dropped.
        QTest::mouseClick(exportButton, Qt::LeftButton);
        POS_TRY_VERIFY(exportButton->isEnabled());
        const auto bars = page->findChildren<MessageBar*>();
        QCOMPARE(bars.size(), 1);
        QVERIFY(
            bars.first()->text().startsWith(QStringLiteral("Saved to ") + till.docs.path() + QStringLiteral("/torv_report_")));
        // "Saved to " is nine characters long, so the rest of the text is the path.
        const QString path = bars.first()->text().mid(9);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().startsWith("Report,"));
        // One file in the folder shows that the second click wrote nothing.
        QCOMPARE(QDir(till.docs.path()).entryList(QDir::Files).size(), 1);
    }

    // The date box asks for two days; the chosen ones are asked for as dates
    // and no chip stays lit. A cancelled dialog changes nothing.
    void customRange()
    {
        ReportsTill till;
        auto page = till.open();
        POS_TRY_VERIFY(part(page.get(), QStringLiteral("reportView"))->isVisible());
        auto* dateBox = part<QPushButton>(page.get(), QStringLiteral("reportsDateBox"));

        QTest::mouseClick(dateBox, Qt::LeftButton);
        POS_TRY_VERIFY(page->findChild<DateRangeDialog*>(QStringLiteral("dateRangeDialog")));
        QTest::mouseClick(part<QPushButton>(page.get(), QStringLiteral("dateRangeCancel")), Qt::LeftButton);
        // The cancelled dialog has to be gone before the box is pressed again, or the next lookup
        // could find the old one.
        POS_TRY_VERIFY(!page->findChild<DateRangeDialog*>(QStringLiteral("dateRangeDialog")));
        QCOMPARE(till.asked().size(), std::size_t(1));

        QTest::mouseClick(dateBox, Qt::LeftButton);
        POS_TRY_VERIFY(page->findChild<DateRangeDialog*>(QStringLiteral("dateRangeDialog")));
        auto* dialog = page->findChild<DateRangeDialog*>(QStringLiteral("dateRangeDialog"));
        QTest::mouseClick(part<QPushButton>(dialog, QStringLiteral("dateRangeQuick1")), Qt::LeftButton);
        // The range is copied out before Apply, since the dialog pointer must not be relied on
        // once the dialog closes.
        const DateRange chosen = dialog->range();
        QTest::mouseClick(part<QPushButton>(dialog, QStringLiteral("dateRangeApply")), Qt::LeftButton);
        POS_TRY_COMPARE(till.asked().size(), std::size_t(2));
        // A custom range sends its two dates in place of a period, not beside one.
        QCOMPARE(till.asked().back().query,
            (Query{{"date_from", chosen.isoFrom().toStdString()}, {"date_to", chosen.isoTo().toStdString()}}));
        for (int i = 0; i < 4; ++i) {
            QVERIFY(!part<QPushButton>(page.get(), QStringLiteral("reportsChip%1").arg(i))->property("selected").toBool());
        }
    }

    void anExportThatFailsSaysSo()
    {
        ReportsTill till;
        ReportsPage::Options options;
        // An empty folder path is what makes the save fail. The page is built here directly
        // because open() gives a working folder.
        options.exportFolders = [] { return QString(); };
        ReportsPage page(till.container, options);
        page.resize(1280, 720);
        page.show();
        POS_TRY_VERIFY(part(&page, QStringLiteral("reportView"))->isVisible());
        QTest::mouseClick(part<QPushButton>(&page, QStringLiteral("reportsExport")), Qt::LeftButton);
        POS_TRY_COMPARE(page.findChildren<MessageBar*>().size(), 1);
        MessageBar* bar = page.findChildren<MessageBar*>().first();
        QCOMPARE(bar->text(), QStringLiteral("The report could not be saved on this device."));
        // Shown for 4 s, not the usual 2.
        till.fx.clock.advanceMs(3900);
        QVERIFY(bar->isVisible());
        // The QPointer turns null when the bar is deleted, so the wait below never touches a freed
        // widget.
        QPointer<MessageBar> gone(bar);
        // 3900 + 200 = 4100 ms, just past the four seconds.
        till.fx.clock.advanceMs(200);
        POS_TRY_VERIFY(!gone);
    }

    // Qt Test calls this first and then runs firstLoadFailures once for each row.
    void firstLoadFailures_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("403") << false << "Reports are not switched on for this business.";
        QTest::newRow("no connection") << true << "Reports load when the till is online.";
    }
    void firstLoadFailures()
    {
        QFETCH(bool, refused);
        QFETCH(QString, sentence);
        ReportsTill till;
        // A stopped backend gives no answer at all, while the other row is answered with a 403.
        // The backend's own message is not what the page shows; the sentence comes from the kind
        // of failure.
        if (refused) {
            till.fx.backend.stop();
        } else {
            till.fx.backend.forceAnswer("GET", "/terminal/reports", 403, Json{{"error", {{"message", "Not on your plan"}}}});
        }
        auto page = till.open();
        auto* message = part<QLabel>(page.get(), QStringLiteral("reportsMessage"));
        // Read before the event loop has run, while the first load is still under way.
        QCOMPARE(message->text(), QStringLiteral("Loading report…"));
        POS_TRY_COMPARE(message->text(), sentence);
        QVERIFY(message->isVisible());
    }

    void layoutBySize()
    {
        ReportsTill till;
        auto page = till.open({1200, 800});
        POS_TRY_VERIFY(part(page.get(), QStringLiteral("reportView"))->isVisible());
        auto* view = part<ReportView>(page.get(), QStringLiteral("reportView"));
        QVERIFY(!view->isOneScreen());
        // The same page is resized while open, so the view has to change its layout live and not
        // just when it is built.
        page->resize(1920, 1080);
        POS_TRY_VERIFY(view->isOneScreen());
    }
};

POS_TEST_MAIN(ReportsPageTest)
#include "reports_page_test.moc"
