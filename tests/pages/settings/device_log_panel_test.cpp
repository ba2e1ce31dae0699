/*
 * Drives the device log panel over an encrypted database in a temporary folder, with the clock and
 * the save folder under the test's control. A test usually logs rows, opens the panel in the
 * shared window and clicks its controls, then checks the list, the message bar, the clipboard or
 * the saved file. The clock moves one second per logged row, so the times expected in headers and
 * file names can be worked out by hand. Setup builds from the database up to the window, and
 * cleanup starts with the window and ends with the database.
 */
#include "core/config/env.h"
#include "core/db/app_db.h"
#include "core/db/db_provider.h"
#include "core/providers/clock_provider.h"
#include "core/storage/memory_secret_backend.h"
#include "hardware/log/device_log_export.h"
#include "hardware/log/hardware_log_filter_notifier.h"
#include "hardware/log/hardware_log_provider.h"
#include "pages/settings/device_log_folder.h"
#include "pages/settings/device_log_panel.h"
#include "widgets/controls/message_bar.h"
#include "widgets/controls/range_toggle.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

#include "support/await.h"
#include "support/fake_clock.h"
#include "support/logged_rows.h"
#include "support/test_main.h"

using namespace pos;

namespace {

// A file that cannot be opened gives a marker instead of an empty array, so a check can tell a
// missing file from an empty one.
QByteArray contentsOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Writes past `bytes` fail for as long as it lives, in this process only:
// a save that breaks off part-way.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // By default this signal ends the process at the first write past the limit. Once it is
        // ignored, the write returns an error that the saving code can handle.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        // Only the soft limit is lowered. The hard limit stays as it was, so the destructor can
        // raise the soft one again without special rights.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_old); }

private:
    rlimit m_old{};
};

} // namespace

class DeviceLogPanelTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Separate from m_dir, which holds the database, so that a listing of this folder shows saved
    // logs and nothing else.
    std::unique_ptr<QTemporaryDir> m_folder;
    test::FakeClock m_clock;
    std::shared_ptr<AppDb> m_db;
    std::shared_ptr<HardwareLog> m_log;
    std::unique_ptr<ProviderContainer> m_c;
    std::unique_ptr<QWidget> m_window;
    // The folder provider's lambda reads this member at each call, so a test can redirect saves
    // while a panel is open.
    QString m_saveIn;

    // The window owns the panel. A test can leave it to cleanup, or delete it early and open
    // another over the same container.
    DeviceLogPanel* open()
    {
        auto* panel = new DeviceLogPanel(*m_c, m_window.get());
        panel->resize(900, 800);
        panel->show();
        return panel;
    }
    void record(HardwareDevice device, const char* action, HardwareOutcome outcome, const char* message,
        std::optional<QString> detail = std::nullopt)
    {
        // The clock moves before the row is written, so the first row is stamped 09:05:02, the
        // second 09:05:03, and no two rows share a time.
        m_clock.advanceSecs(1);
        m_log->record(device, QString::fromUtf8(action), outcome, QString::fromUtf8(message), detail);
        test::loggedRows(*m_log, *m_db);
    }
    // Counts hidden rows too. Replaced rows linger until they are deleted, so a single reading can
    // be too high and callers poll for the number they expect.
    static int rowsShown(QWidget* panel) { return int(panel->findChildren<QWidget*>(QStringLiteral("deviceLogRow")).size()); }
    static void choose(QWidget* panel, int segment)
    {
        auto* choice = panel->findChild<RangeToggle*>(QStringLiteral("deviceLogFilter"));
        // The segments are areas of one widget, not buttons of their own, so the click is aimed at
        // the middle of the wanted one. Segment 1 is problems only.
        QTest::mouseClick(choice, Qt::LeftButton, {}, choice->segmentRect(segment).center().toPoint());
    }
    QString barText() const
    {
        // Searched from the window because the bar is shown there and not inside the panel. Before
        // the first message the result is an empty string, which makes this usable in polled
        // checks.
        auto* bar = m_window->findChild<MessageBar*>();
        return bar ? bar->text() : QString();
    }
    void click(QWidget* panel, const char* name)
    {
        QTest::mouseClick(panel->findChild<QPushButton*>(QString::fromUtf8(name)), Qt::LeftButton);
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_folder = std::make_unique<QTemporaryDir>();
        m_saveIn = m_folder->path();
        // No test logs more than three rows, so the clock gets no further than 09:05:04 and file
        // names keep the minute 0905.
        m_clock.set(QDateTime(QDate(2026, 3, 2), QTime(9, 5, 1)));
        m_db = AppDb::encrypted(std::make_shared<SecureStore>(std::make_shared<MemorySecretBackend>()), m_dir->path(), m_clock);
        // The lambda reads the member when it is called, so m_db must stay set for as long as the
        // log may still write.
        m_log = std::make_shared<HardwareLog>([this] { return m_db; }, m_clock);
        m_c = std::make_unique<ProviderContainer>();
        m_c->overrideWith(dbProvider, m_db);
        m_c->overrideWith(hardwareLogProvider, m_log);
        m_c->overrideWith(clockProvider, std::shared_ptr<Clock>(&m_clock, [](Clock*) {}));
        m_c->overrideWith(deviceLogFolderProvider, std::make_shared<DeviceLogFolder>([this] { return m_saveIn; }));
        m_window = std::make_unique<QWidget>();
        m_window->resize(900, 800);
        m_window->show();
    }
    void cleanup()
    {
        // The panels hold a reference to the container, so they go first, together with the window
        // that owns them.
        m_window.reset();
        // Runs the events still queued, deferred deletions included, while the container is alive.
        QTest::qWait(0);
        m_c.reset();
        // Waiting on a log that is already idle would use up the whole timeout, as no signal would
        // come.
        if (m_log->isBusy()) {
            QSignalSpy idle(m_log.get(), &HardwareLog::idle);
            idle.wait(pos::test::kWaitMs);
        }
        m_log.reset();
        m_db.reset();
    }

    void emptyLog()
    {
        DeviceLogPanel* panel = open();
        POS_TRY_VERIFY(panel->findChild<QLabel*>(QStringLiteral("deviceLogEmpty")));
        QCOMPARE(panel->findChild<QLabel*>(QStringLiteral("deviceLogEmpty"))->text(), DeviceLogPanel::emptyText(false));
        // Nothing is logged, so both views are empty, but each has its own text.
        choose(panel, 1);
        POS_TRY_COMPARE(panel->findChild<QLabel*>(QStringLiteral("deviceLogEmpty"))->text(), QStringLiteral("No problems logged."));
    }

    // Problems only narrows the list, never the export; the switch outlives
    // the panel.
    void problemsOnlyFiltersTheListNotTheExport()
    {
        // One row for each of three outcomes. Only the failed one counts as a problem, so the
        // filter drops the cancelled row along with the successful one.
        record(HardwareDevice::receiptPrinter, "test_bill", HardwareOutcome::ok, "Test bill printed.");
        record(HardwareDevice::scanner, "list", HardwareOutcome::failed, "Could not list the scanners.",
            QStringLiteral("line one\nline two"));
        record(HardwareDevice::labelPrinter, "test_label", HardwareOutcome::cancelled, "Printing 1 label was cancelled.");
        DeviceLogPanel* panel = open();
        POS_TRY_COMPARE(rowsShown(panel), 3);
        choose(panel, 1);
        QVERIFY(m_c->read(hardwareLogProblemsOnlyProvider)->state());
        POS_TRY_COMPARE(rowsShown(panel), 1);

        click(panel, "deviceLogCopy");
        POS_TRY_COMPARE(barText(), QStringLiteral("Device log copied. Paste it into a message to your developer."));
        const QStringList lines = QGuiApplication::clipboard()->text().split(QLatin1Char('\n'));
        // Three rows took the clock from 09:05:01 to the 09:05:04 in the second line. The empty
        // seventh line closes the header.
        QCOMPARE(lines.mid(0, 7),
            (QStringList{QStringLiteral("Calvix POS - device log"), QStringLiteral("Saved: 2026-03-02 09:05:04"),
                QStringLiteral("Till: not paired"),
                QStringLiteral("App: ") + Env::appVersion + QStringLiteral(", ") + operatingSystemText(),
                QStringLiteral("Label printer: ") + LabelPrinterSetup{}.technical(), QStringLiteral("Scanner picked: none"),
                QString()}));
        const QString text = QGuiApplication::clipboard()->text();
        for (const char* m : {"Test bill printed.", "Could not list the scanners.", "Printing 1 label was cancelled."}) {
            QVERIFY2(text.contains(QString::fromUtf8(m)), m);
        }
        // Each line of a detail gets its own prefix, so a detail of two lines is exported as two
        // marked lines.
        QVERIFY(text.contains(QStringLiteral("  | line one\n  | line two\n")));

        // With the panel gone, only the container can still know the filter, and the new toggle
        // has to pick it up from there.
        delete panel;
        panel = open();
        QCOMPARE(panel->findChild<RangeToggle*>(QStringLiteral("deviceLogFilter"))->selected(), 1);
        POS_TRY_COMPARE(rowsShown(panel), 1);
    }

    // A row with a detail opens it on a tap; the others do not react.
    void aTapShowsTheDetail()
    {
        record(HardwareDevice::scanner, "list", HardwareOutcome::failed, "Could not list the scanners.", QStringLiteral("why"));
        record(HardwareDevice::receiptPrinter, "drawer", HardwareOutcome::ok, "Drawer opened.");
        DeviceLogPanel* panel = open();
        POS_TRY_COMPARE(rowsShown(panel), 2);
        // A second read may have replaced the rows; the replaced ones linger
        // hidden until deleted, so only the shown ones count.
        const auto shownRows = [panel] {
            QList<QWidget*> shown;
            for (QWidget* row : panel->findChildren<QWidget*>(QStringLiteral("deviceLogRow"))) {
                if (row->isVisibleTo(panel)) {
                    shown.append(row);
                }
            }
            return shown;
        };
        POS_TRY_COMPARE(shownRows().size(), 2);
        const QList<QWidget*> rows = shownRows();
        QWidget* withDetail = rows[1]; // newest first
        auto* detail = withDetail->findChild<QTextEdit*>(QStringLiteral("deviceLogDetail"));
        QVERIFY(detail && !detail->isVisibleTo(panel));
        QVERIFY(
            rows[0]->findChild<QLabel*>(QStringLiteral("deviceLogWhen"))->text().endsWith(QStringLiteral(" · Receipt printer")));
        // The drawer row moved the clock on to 09:05:03, so the scanner row is one second older.
        // Its heading ends in the tap hint because it has a detail; the heading of the other row
        // ends at the device name.
        QCOMPARE(withDetail->findChild<QLabel*>(QStringLiteral("deviceLogWhen"))->text(),
            DeviceLogPanel::rowTime(m_clock.now().addSecs(-1)) + QStringLiteral(" · Barcode scanner · tap for details"));
        QTest::mouseClick(withDetail, Qt::LeftButton, {}, QPoint(10, 10));
        // Rows a later read puts in keep the open detail open.
        const auto shownDetail = [panel]() -> QTextEdit* {
            // Searches the whole panel and not withDetail, which a later read may have replaced
            // and hidden by now.
            for (auto* d : panel->findChildren<QTextEdit*>(QStringLiteral("deviceLogDetail"))) {
                if (d->isVisibleTo(panel)) {
                    return d;
                }
            }
            return nullptr;
        };
        POS_TRY_VERIFY(shownDetail());
        QCOMPARE(shownDetail()->toPlainText(), QStringLiteral("why"));
        // Twelve-hour time with the day and hour unpadded: 21:05:09 on the 2nd reads 2 Mar,
        // 9:05:09 PM.
        QCOMPARE(DeviceLogPanel::rowTime(QDateTime(QDate(2026, 3, 2), QTime(21, 5, 9))), QStringLiteral("2 Mar, 9:05:09 PM"));
    }

    // One file per minute: a second save replaces it; a save that breaks
    // off leaves it whole; a folder that cannot be written says so.
    void savesTheLogFile()
    {
        record(HardwareDevice::receiptPrinter, "test_bill", HardwareOutcome::ok, "First row.");
        DeviceLogPanel* panel = open();
        const QString path = m_saveIn + QStringLiteral("/calvix_device_log_20260302_0905.txt");
        // Seconds are left out of the name, so 09:05:02 gives 0905, and the saves that follow at
        // :03 and :04 aim at the same file.
        QCOMPARE(deviceLogFilePath(m_saveIn, m_clock.now()), path);
        click(panel, "deviceLogSave");
        POS_TRY_COMPARE(barText(), QStringLiteral("Saved to ") + path + QStringLiteral(". Send this file to your developer."));
        QByteArray first = contentsOf(path);
        QVERIFY(first.startsWith("Calvix POS - device log\nSaved: 2026-03-02 09:05:02\n"));
        QVERIFY(first.contains("First row."));

        record(HardwareDevice::receiptPrinter, "drawer", HardwareOutcome::ok, "Second row.");
        click(panel, "deviceLogSave");
        // Polls the file and not the bar, since both saves report the same path and the bar would
        // already match.
        POS_TRY_VERIFY(contentsOf(path).contains("Second row."));
        first = contentsOf(path);

        record(HardwareDevice::receiptPrinter, "drawer", HardwareOutcome::ok, "Third row.");
        {
            // The first three header lines alone take 24 + 27 + 17 = 68 bytes, so no save fits in
            // 64. The third row is logged before this block because the limit covers the whole
            // process, database writes included.
            const FileSizeLimit limit(64);
            click(panel, "deviceLogSave");
            POS_TRY_COMPARE(barText(), QStringLiteral("The log could not be saved on this device. Use Copy log instead."));
        }
        QCOMPARE(contentsOf(path), first);
        // The broken save must not leave a partial file under another name either.
        QCOMPARE(QDir(m_saveIn).entryList(QDir::Files), QStringList{QStringLiteral("calvix_device_log_20260302_0905.txt")});

        // A folder that is not there (a file stands in its way).
        MessageBar::showIn(m_window.get(), QString());
        // The parent of this path is a file, so no folder can be made there. The bar was emptied
        // just before, so that the failure text of the previous save cannot satisfy the check.
        m_saveIn = path + QStringLiteral("/logs");
        click(panel, "deviceLogSave");
        POS_TRY_COMPARE(barText(), DeviceLogPanel::notSavedText());
        QCOMPARE(contentsOf(path), first);
    }

    // Without a documents folder the log is not written to "/": a missing
    // one is made, an unknown one leaves the file in the home folder.
    void savesWithoutADocumentsFolder()
    {
        const QString home = m_folder->filePath(QStringLiteral("home"));
        QVERIFY(QDir().mkpath(home));
        // Only home exists at this point; Documents is left for the save to create. The struct is
        // shared with the lambda below, which copies it at each call, so a later change to it
        // reaches the open panel.
        const auto folders = std::make_shared<ExportFolders>(m_folder->filePath(QStringLiteral("home/Documents")), home);
        m_c->overrideWith(deviceLogFolderProvider, std::make_shared<DeviceLogFolder>([folders] { return *folders; }));
        DeviceLogPanel* panel = open();
        const QString name = QStringLiteral("/calvix_device_log_20260302_0905.txt");
        const QString documents = folders->documents;

        // Nothing was logged in this test, and a save still writes a file that starts with the
        // header.
        click(panel, "deviceLogSave");
        POS_TRY_COMPARE(barText(), DeviceLogPanel::savedText(documents + name));
        QVERIFY(contentsOf(documents + name).startsWith("Calvix POS - device log\n"));

        MessageBar::showIn(m_window.get(), QString());
        folders->documents.clear();
        click(panel, "deviceLogSave");
        POS_TRY_COMPARE(barText(), DeviceLogPanel::savedText(home + name));
        QVERIFY(contentsOf(home + name).startsWith("Calvix POS - device log\n"));
    }
};

// The moc include after this is needed because the Q_OBJECT class is defined in a source file and
// not in a header.
POS_TEST_MAIN(DeviceLogPanelTest)
#include "device_log_panel_test.moc"
