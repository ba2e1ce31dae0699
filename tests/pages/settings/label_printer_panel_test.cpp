/*
 * Drives the label printer settings panel through its real widgets, while fakes replace the
 * printer, the byte channel and the clock. The database and the hardware log are real and live in
 * a temporary folder made anew for every test run. A test stores a set-up where it needs one,
 * opens the panel on it, clicks or types, and then compares the panel's draft, its message line,
 * what the fakes received and the rows in the log. The order matters: the stored set-up must be in
 * place before the panel opens, and the printer work must have ended before anything is counted.
 */
#include "core/db/app_db.h"
#include "core/db/db_provider.h"
#include "core/providers/clock_provider.h"
#include "core/storage/memory_secret_backend.h"
#include "hardware/log/hardware_log_provider.h"
#include "hardware/printer/label_printer_providers.h"
#include "hardware/printer/no_printer_exception.h"
#include "hardware/printer/printer_setup_notifier.h"
#include "hardware/printer/system_printers_notifier.h"
#include "pages/settings/label_panel_rules.h"
#include "pages/settings/label_printer_panel.h"
#include "theme/app_colors.h"
#include "widgets/controls/busy_button.h"
#include "widgets/controls/dropdown.h"
#include "widgets/dialogs/app_dialog.h"
#include "widgets/dialogs/problem_details.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "support/await.h"
#include "support/fake_clock.h"
#include "support/logged_rows.h"
#include "support/printer_fakes.h"
#include "support/setting_rows.h"
#include "support/test_main.h"

#include <QCoroFuture>
#include <QPromise>

using namespace pos;
using pos::test::await;
using pos::test::buttonNamed;
using pos::test::pickSetting;

namespace {

// The byte channel of a direct printer: keeps what it was sent, or fails.
class RecordingTransport final : public RawTransport {
public:
    // Grows only after a send got past the gate and the failure check, so its size counts finished
    // sends and not attempts.
    QList<QByteArray> sent;
    // Looked at on each send, so a test can let one press succeed and the next one fail on the
    // same open panel.
    bool fails = false;
    // While held, a send waits until the gate opens.
    bool hold = false;
    // A finished promise cannot be started again, so one object serves one round of holding.
    QPromise<void> gate;

    // The bytes are taken by value, so the coroutine keeps its own copy while it waits at the
    // gate.
    QCoro::Task<void> send(QByteArray bytes) override
    {
        if (hold) {
            // The future is a named local, so it lives in the coroutine's frame for as long as the
            // wait lasts.
            QFuture<void> opened = gate.future();
            co_await opened;
        }
        if (fails) {
            // The two texts part ways later: the first becomes the panel's message, the second
            // opens the detail of the log row.
            throw NoPrinterException(QStringLiteral("The label printer did not answer."), QStringLiteral("connect refused"));
        }
        sent << bytes;
        co_return;
    }
    QCoro::Task<bool> reachable() override { co_return !fails; }
};

// The printer the test label goes to: the print dialog's answer, and the
// jobs it took.
class FakeLabelPrinter final : public LabelPrinter {
public:
    // False plays a user who cancels the print dialog: print() then gives false and throws
    // nothing.
    bool answer = true;
    // Holds accepted jobs only; a cancelled print leaves no trace here.
    QList<LabelJob> jobs;
    bool hold = false;
    QPromise<void> gate;

    // An answer that came at once but names no printers, so nothing in these tests depends on the
    // printers of the machine they run on.
    QCoro::Task<PrinterStatus> status() override { co_return PrinterStatus{true, {}, std::nullopt}; }
    QCoro::Task<bool> print(LabelJob job) override
    {
        if (hold) {
            QFuture<void> opened = gate.future();
            co_await opened;
        }
        // The answer is read after the gate, so a held print takes the value that is set when the
        // gate opens.
        if (answer) {
            jobs << job;
        }
        co_return answer;
    }
};

// Gives null until the panel has made its message label.
QLabel* messageLabel(QWidget* root) { return root->findChild<QLabel*>(QStringLiteral("labelPrinterMessage")); }
// A label that does not exist yet reads as empty text, which lets the waiting checks poll this
// from the moment of the click. Empty text is therefore no proof that the label exists.
QString labelPanelMessage(QWidget* root)
{
    QLabel* label = messageLabel(root);
    return label ? label->text() : QString();
}
// Needs the message label to exist, so call it after a check that has already seen a message.
bool messageIsRed(QWidget* root) { return messageLabel(root)->palette().color(QPalette::WindowText) == AppColors::negative(); }

// Asks about visibility relative to root, so it does not matter whether the window itself is on
// screen. A widget that is absent counts as not shown, just like a hidden one: a negative check
// passes for both.
bool shows(QWidget* root, const char* name)
{
    QWidget* w = root->findChild<QWidget*>(QString::fromUtf8(name));
    return w && w->isVisibleTo(root);
}

// Fields not named here keep their defaults, so two calls with the same arguments give equal
// set-ups. Tests use this to rebuild the technical() text they expect in the log.
LabelPrinterSetup network(const QString& host, LabelLanguage language = LabelLanguage::tspl)
{
    LabelPrinterSetup s;
    s.connection = LabelConnection::network;
    s.host = host;
    s.language = language;
    return s;
}

// Waits until the dialog exists and is visible, because it opens some turns of the event loop
// after the click that asks for it.
AppDialog* dialogNamed(QWidget* root, const char* name)
{
    AppDialog* found = nullptr;
    // A failed check leaves the function it stands in without a value, which a function returning
    // a pointer cannot do. The lambda takes that return; after a time-out the caller gets the last
    // result, which may be null.
    [&] { POS_TRY_VERIFY((found = root->findChild<AppDialog*>(QString::fromUtf8(name))) && found->isVisible()); }();
    return found;
}

} // namespace

// QtTest calls init() before and cleanup() after each test function and each data row, so the
// objects below are built afresh every time and tests do not see each other's set-ups, jobs or log
// rows.
class LabelPrinterPanelTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // A plain member that is lent to the database, the log and the container, so it has to outlive
    // all three.
    test::FakeClock m_clock;
    std::shared_ptr<AppDb> m_db;
    std::shared_ptr<HardwareLog> m_log;
    // Shared with the factory in the container: the test changes its flags and reads its record
    // while the panel is using it.
    std::shared_ptr<RecordingTransport> m_transport;
    std::shared_ptr<FakeLabelPrinter> m_printer;
    std::unique_ptr<ProviderContainer> m_c;
    // Parent and owner of the panels that open() makes.
    std::unique_ptr<QWidget> m_window;
    // The set-up's store fails while this is set.
    bool m_storeFails = false;

    // Saves through the same notifier the panel reads and waits for the end, so a panel opened
    // next starts from this set-up. It goes past the panel's own Save and adds no row to the
    // hardware log, which is why tests can expect exactly one row afterwards.
    void store(const LabelPrinterSetup& setup) { await(m_c->read(labelPrinterSetupProvider)->save(setup)); }

    // Returns a panel whose fields are ready to be looked up by name. The caller does not own it.
    LabelPrinterPanel* open()
    {
        // The window deletes the panel in cleanup(), unless a test deletes it first.
        auto* panel = new LabelPrinterPanel(*m_c, m_window.get());
        panel->resize(900, 1400);
        panel->show();
        // The fields are not there as soon as the constructor returns. Without this wait the
        // lookups by name in the tests could give null.
        [&] { POS_TRY_VERIFY(panel->findChild<QWidget*>(QStringLiteral("labelPrinterFields"))); }();
        return panel;
    }
    // Rows come oldest first, so the newest one is at the back.
    std::vector<HardwareEventRow> logRows() { return test::loggedRows(*m_log, *m_db); }

private slots:
    void init()
    {
        // A new folder means an empty database, so a test that does not call store() sees a till
        // with no label printer set up.
        m_dir = std::make_unique<QTemporaryDir>();
        m_clock.set(QDateTime(QDate(2026, 3, 2), QTime(9, 5, 1)));
        m_db = AppDb::encrypted(std::make_shared<SecureStore>(std::make_shared<MemorySecretBackend>()), m_dir->path(), m_clock);
        // The log asks for the database through this callback when it needs it, so m_db must stay
        // set until the log has finished its writes.
        m_log = std::make_shared<HardwareLog>([this] { return m_db; }, m_clock);
        m_transport = std::make_shared<RecordingTransport>();
        m_printer = std::make_shared<FakeLabelPrinter>();
        m_c = std::make_unique<ProviderContainer>();
        m_c->overrideWith(dbProvider, m_db);
        m_c->overrideWith(hardwareLogProvider, m_log);
        // The deleter does nothing because the clock is a member of this class; an ordinary shared
        // pointer would try to delete it together with the container.
        m_c->overrideWith(clockProvider, std::shared_ptr<Clock>(&m_clock, [](Clock*) {}));
        test::useLabelGateway(*m_c, std::make_shared<test::LabelGateway>());
        // Whatever set-up comes in, the job goes to the one fake printer, wrapped so that the
        // print is logged under the action "test_label". The set-up is passed on only for the log.
        m_c->overrideWith(labelPrinterFactoryProvider,
            std::make_shared<LabelPrinterFactory>([printer = m_printer, log = m_log](LabelPrinterSetup setup) {
                return std::make_shared<LoggedLabelPrinter>(printer, log, setup, QStringLiteral("test_label"));
            }));
        // The callback runs at each use of the store, not once here. That is why setting
        // m_storeFails after the panel is open still makes the next save throw.
        auto setups = std::make_shared<LabelPrinterSetupNotifier>([this]() -> std::shared_ptr<AppDb> {
            if (m_storeFails) {
                throw std::runtime_error("database is locked");
            }
            return m_db;
        });
        // The notifier goes into the container as a finished object, so it is built by hand first.
        setups->build();
        m_c->overrideWith(labelPrinterSetupProvider, setups);
        // One transport for every set-up, so all sends of a test land in one list, in order.
        m_c->overrideWith(rawTransportFactoryProvider,
            std::make_shared<RawTransportFactory>([transport = m_transport](LabelPrinterSetup) { return transport; }));
        m_window = std::make_unique<QWidget>();
        m_window->resize(900, 1400);
        m_window->show();
    }
    // Tears down from the user to the used: window, container, log, database. The panel holds a
    // reference to the container and the log calls back for the database, so neither may go
    // earlier.
    void cleanup()
    {
        m_window.reset();
        // One turn of the event loop lets work queued by the closing panel run while the container
        // still exists.
        QTest::qWait(0);
        m_c.reset();
        // Asked first because the idle signal may already have passed, and the spy would then wait
        // its full time for nothing. The wait is bounded, so a log that stays busy delays the end
        // but does not hang the run.
        if (m_log->isBusy()) {
            QSignalSpy idle(m_log.get(), &HardwareLog::idle);
            idle.wait(pos::test::kWaitMs);
        }
        m_log.reset();
        m_db.reset();
    }

    // The sign of the shift only chooses the word, and the number is written without it: -2.5 with
    // "left" as the negative word gives "2.5 mm left". Zero has no direction and becomes "none".
    void shiftText_data()
    {
        QTest::addColumn<QString>("positive");
        QTest::addColumn<QString>("negative");
        QTest::addColumn<double>("mm");
        QTest::addColumn<QString>("text");
        QTest::newRow("left") << "right"
                              << "left" << -2.5 << "2.5 mm left";
        QTest::newRow("none") << "right"
                              << "left" << 0.0 << "none";
        QTest::newRow("down") << "down"
                              << "up" << 1.0 << "1 mm down";
        // Whole numbers lose their decimals but not their own zeros: 10.0 must read "10", not "1".
        QTest::newRow("up, whole") << "down"
                                   << "up" << -10.0 << "10 mm up";
    }
    void shiftText()
    {
        QFETCH(QString, positive);
        QFETCH(QString, negative);
        QFETCH(double, mm);
        QFETCH(QString, text);
        QCOMPARE(labelShiftText(positive, negative, mm), text);
    }

    // The plain functions behind the panel, tested without opening one.
    void rules()
    {
        // True is the direct connection, which has one more point to check than printing through
        // the driver.
        QCOMPARE(blankLabelsPoints(true).size(), 6);
        QCOMPARE(blankLabelsPoints(false).size(), 5);
        // The number is the one the user saw on paper: 1 is TSPL, 2 is EZPL, 3 is ZPL, and 0 means
        // that nothing came out.
        const LanguageAnswer two = languageAnswer(2);
        QCOMPARE(two.language, std::optional<LabelLanguage>(LabelLanguage::ezpl));
        QCOMPARE(two.logMessage, QStringLiteral("Language test: number 2 printed (EZPL (Godex))."));
        QCOMPARE(languageAnswer(1).language, std::optional<LabelLanguage>(LabelLanguage::tspl));
        QCOMPARE(languageAnswer(3).language, std::optional<LabelLanguage>(LabelLanguage::zpl));
        // No language at all, rather than a default one, so the caller can leave the draft as it
        // was.
        QCOMPARE(languageAnswer(0).language, std::nullopt);
        QCOMPARE(languageAnswer(0).logMessage, QStringLiteral("Language test: nothing printed."));
        const LabelPrinterSetup s = network(QStringLiteral("10.0.0.9"));
        // With no detail of its own the text starts at "Setup:", without an empty first line;
        // otherwise the detail comes first and a line break follows.
        QCOMPARE(labelFailureDetail(QString(), s), QStringLiteral("Setup: ") + s.technical());
        QCOMPARE(labelFailureDetail(QStringLiteral("refused"), s), QStringLiteral("refused\nSetup: ") + s.technical());
        // Saving needs a draft that differs from the stored set-up, a false third argument and,
        // for a network printer, an address. The four checks here break one condition at a time
        // around the single case that passes.
        QVERIFY(!labelCanSave(s, s, false));
        QVERIFY(labelCanSave(s, LabelPrinterSetup{}, false));
        QVERIFY(!labelCanSave(s, LabelPrinterSetup{}, true));
        QVERIFY(!labelCanSave(network(QString()), LabelPrinterSetup{}, false));
    }

    // Through the driver: no direct controls, the driver hint, and a
    // checklist of five points; back to direct, six.
    void systemHidesTheDirectControls()
    {
        store(network(QStringLiteral("192.168.1.50")));
        LabelPrinterPanel* panel = open();
        QCOMPARE(panel->findChild<QLabel*>(QStringLiteral("labelPrinterStatus"))->text(),
            QStringLiteral("Now: 192.168.1.50 (TSPL). Saved on this till only."));
        // The same names are checked again after the switch, so the second half cannot pass merely
        // because a name matches nothing.
        for (const char* name : {"labelMedia", "labelLanguage", "labelFindLanguage", "labelDpi", "labelDarkness", "labelGapMm",
                 "labelShiftX", "labelShiftY", "labelMeasure"}) {
            QVERIFY2(shows(panel, name), name);
        }
        QVERIFY(!shows(panel, "labelDriverSizeHint"));
        // The help is opened before the connection changes, so the later count also proves that an
        // open checklist is rewritten from six points to five.
        QTest::mouseClick(panel->findChild<QToolButton*>(QStringLiteral("labelBlankHelpToggle")), Qt::LeftButton);
        QCOMPARE(panel->findChildren<QLabel*>(QStringLiteral("labelBlankPoint")).size(), 6);

        // Choice 0 is the driver, as the next check confirms.
        pickSetting(panel, "labelConnection", 0);
        QCOMPARE(panel->shown().connection, LabelConnection::system);
        for (const char* name : {"labelMedia", "labelLanguage", "labelFindLanguage", "labelDpi", "labelDarkness", "labelGapMm",
                 "labelShiftX", "labelShiftY", "labelMeasure"}) {
            POS_TRY_VERIFY2(!shows(panel, name), name);
        }
        QVERIFY(shows(panel, "labelDriverSizeHint"));
        // The picker may take some turns to appear, so it is waited for and not checked at once.
        POS_TRY_VERIFY(shows(panel, "computerPrinterPicker"));
        QCOMPARE(panel->findChildren<QLabel*>(QStringLiteral("labelBlankPoint")).size(), 5);
        // The status line is about the stored set-up.
        QCOMPARE(panel->findChild<QLabel*>(QStringLiteral("labelPrinterStatus"))->text(),
            QStringLiteral("Now: 192.168.1.50 (TSPL). Saved on this till only."));
    }

    void offsetsAreCaptionedByTheirWay()
    {
        store(network(QStringLiteral("192.168.1.50")));
        LabelPrinterPanel* panel = open();
        // Both sliders count in half millimetres: position -5 is -2.5 mm and position 2 is 1 mm.
        // Negative is left or up, positive is right or down.
        auto* sideways = panel->findChild<QSlider*>(QStringLiteral("labelShiftXSlider"));
        auto* upDown = panel->findChild<QSlider*>(QStringLiteral("labelShiftYSlider"));
        QCOMPARE(
            panel->findChild<QLabel*>(QStringLiteral("labelShiftXCaption"))->text(), QStringLiteral("Move print sideways: none"));
        sideways->setValue(-5);
        QCOMPARE(panel->findChild<QLabel*>(QStringLiteral("labelShiftXCaption"))->text(),
            QStringLiteral("Move print sideways: 2.5 mm left"));
        QCOMPARE(panel->findChild<QLabel*>(QStringLiteral("labelShiftXValue"))->text(), QStringLiteral("2.5 mm left"));
        upDown->setValue(2);
        QCOMPARE(panel->findChild<QLabel*>(QStringLiteral("labelShiftYCaption"))->text(),
            QStringLiteral("Move print up or down: 1 mm down"));
        QCOMPARE(panel->shown().shiftXMm, -2.5);
        QCOMPARE(panel->shown().shiftYMm, 1.0);
        // The same slider is still there: moving it made no new fields.
        QCOMPARE(panel->findChild<QSlider*>(QStringLiteral("labelShiftXSlider")), sideways);
        // Moving a slider is enough to make the draft differ from the stored set-up.
        QVERIFY(buttonNamed(panel, "labelSave")->isEnabled());
    }

    void anEmptyAddressTurnsTheActionsOff()
    {
        store(network(QStringLiteral("192.168.1.50")));
        LabelPrinterPanel* panel = open();
        QLineEdit* host = panel->findChild<QWidget*>(QStringLiteral("label-host"))->findChild<QLineEdit*>();
        // The text is removed with key events, as a user would do it. Setting it from code would
        // not send the signal that stands for an edit by hand.
        host->setFocus();
        host->selectAll();
        QTest::keyClick(host, Qt::Key_Backspace);
        // All four need somewhere to send to, so they go off together and come back together once
        // an address is typed.
        for (const char* name : {"labelTestPrint", "labelMeasure", "labelFindLanguage", "labelSave"}) {
            QVERIFY2(!buttonNamed(panel, name)->isEnabled(), name);
        }
        QTest::keyClicks(host, QStringLiteral("10.0.0.7"));
        for (const char* name : {"labelTestPrint", "labelMeasure", "labelFindLanguage", "labelSave"}) {
            QVERIFY2(buttonNamed(panel, name)->isEnabled(), name);
        }
        // A port that is not 1..65535 is not taken.
        QLineEdit* port = panel->findChild<QWidget*>(QStringLiteral("label-port"))->findChild<QLineEdit*>();
        port->setFocus();
        port->selectAll();
        // The digits arrive one by one: 7, 70, 700 and 7000 are each taken, but the fifth would
        // make 70000, above 65535, so the draft stays at 7000.
        QTest::keyClicks(port, QStringLiteral("70000"));
        QCOMPARE(panel->shown().port, 7000);
        // Editing the port must not lose the address that was typed just before.
        QCOMPARE(panel->shown().host, QStringLiteral("10.0.0.7"));
    }

    // Each button pressed twice at once acts once.
    void aDoublePressActsOnce()
    {
        store(network(QStringLiteral("192.168.1.50")));
        LabelPrinterPanel* panel = open();
        // A held device keeps the first press's work running while the
        // second press comes.
        const auto pressTwiceWhileHeld = [&](auto& device, const char* name) {
            device.hold = true;
            // Started before the click, so the work begun by the first press finds a running
            // promise to wait on.
            device.gate.start();
            QTest::mouseClick(buttonNamed(panel, name), Qt::LeftButton);
            // Arrives while the first press is still waiting at the gate. A panel without a guard
            // would start a second job here.
            QTest::mouseClick(buttonNamed(panel, name), Qt::LeftButton);
            device.gate.finish();
            // Counting has to wait for this, since a second job would be recorded only after the
            // gate opened.
            POS_TRY_VERIFY(!panel->isBusy());
        };
        pressTwiceWhileHeld(*m_transport, "labelMeasure");
        QCOMPARE(m_transport->sent.size(), 1);
        // The printer has a gate of its own, so this round does not need the transport's finished
        // one.
        pressTwiceWhileHeld(*m_printer, "labelTestPrint");
        QCOMPARE(m_printer->jobs.size(), 1);
    }

    void measuringSendsTheCommandAndLogsIt()
    {
        store(network(QStringLiteral("192.168.1.50")));
        LabelPrinterPanel* panel = open();
        QTest::mouseClick(buttonNamed(panel, "labelMeasure"), Qt::LeftButton);
        POS_TRY_VERIFY(!panel->isBusy());
        // The whole list is compared, so the check covers the exact bytes, including the line end,
        // and the fact that there was one send.
        QCOMPARE(m_transport->sent, QList<QByteArray>{QByteArrayLiteral("GAPDETECT\r\n")});
        QVERIFY(labelPanelMessage(panel).startsWith(QStringLiteral("The printer is measuring the labels")));
        QVERIFY(!messageIsRed(panel));
        const auto rows = logRows();
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(rows[0].action, QStringLiteral("calibrate"));
        QCOMPARE(rows[0].outcome, QStringLiteral("ok"));
        QCOMPARE(rows[0].message, QStringLiteral("Sent \"Measure the labels\" to 192.168.1.50 (TSPL)."));

        // A printer that does not answer: red, with its detail, and logged.
        m_transport->fails = true;
        QTest::mouseClick(buttonNamed(panel, "labelMeasure"), Qt::LeftButton);
        // Waits for the text and not for the panel to be idle: the message of the first,
        // successful press is still there until the failure replaces it.
        POS_TRY_COMPARE(labelPanelMessage(panel), QStringLiteral("The label printer did not answer."));
        QVERIFY(messageIsRed(panel));
        QVERIFY(panel->findChild<ProblemDetails*>());
        const auto after = logRows();
        QCOMPARE(after.size(), size_t(2));
        QCOMPARE(after[1].outcome, QStringLiteral("failed"));
        // The detail joins the second text of the exception with the set-up that was in use.
        QCOMPARE(after[1].detail.value_or(QString()),
            QStringLiteral("connect refused\nSetup: ") + network(QStringLiteral("192.168.1.50")).technical());
    }

    void languageTestAnswerTwoSetsEzplInTheDraft()
    {
        store(network(QStringLiteral("192.168.1.50")));
        LabelPrinterPanel* panel = open();
        // Off at the start because the draft equals what is stored; the check near the end shows
        // that the answer alone turned it on.
        QVERIFY(!buttonNamed(panel, "labelSave")->isEnabled());
        QTest::mouseClick(buttonNamed(panel, "labelFindLanguage"), Qt::LeftButton);
        AppDialog* start = dialogNamed(panel, "labelLanguageStart");
        QTest::mouseClick(start->primaryButton(), Qt::LeftButton);
        AppDialog* answer = dialogNamed(panel, "labelLanguageAnswer");
        // By the time the answer dialog is up the page has been sent, and in a single send.
        QCOMPARE(m_transport->sent.size(), 1);
        QVERIFY(m_transport->sent[0].contains("Language test number"));
        QTest::mouseClick(answer->findChild<QPushButton*>(QStringLiteral("labelLanguageNumber2")), Qt::LeftButton);
        // The draft changes only after the dialog has closed and the waiting work goes on, hence
        // the wait.
        POS_TRY_COMPARE(panel->shown().language, LabelLanguage::ezpl);
        QCOMPARE(labelPanelMessage(panel), QStringLiteral("Language set to EZPL (Godex). Print a test label, then Save printer."));
        QVERIFY(!messageIsRed(panel));
        QVERIFY(buttonNamed(panel, "labelSave")->isEnabled());
        // Only a draft change: the stored set-up keeps its language.
        QCOMPARE(m_c->read(labelPrinterSetupProvider)->state().value->language, LabelLanguage::tspl);
        const auto rows = logRows();
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(rows[0].action, QStringLiteral("language_test"));
        QCOMPARE(rows[0].outcome, QStringLiteral("ok"));
        QCOMPARE(rows[0].message, QStringLiteral("Language test: number 2 printed (EZPL (Godex))."));
        // The log keeps the set-up the test was run with, still TSPL, not the EZPL draft that came
        // out of it.
        QCOMPARE(
            rows[0].detail.value_or(QString()), QStringLiteral("Setup: ") + network(QStringLiteral("192.168.1.50")).technical());
    }

    void nothingPrintedKeepsTheLanguage()
    {
        // Starts from a language other than the default, so falling back to the default would be
        // noticed.
        store(network(QStringLiteral("192.168.1.50"), LabelLanguage::zpl));
        LabelPrinterPanel* panel = open();
        QTest::mouseClick(buttonNamed(panel, "labelFindLanguage"), Qt::LeftButton);
        QTest::mouseClick(dialogNamed(panel, "labelLanguageStart")->primaryButton(), Qt::LeftButton);
        AppDialog* answer = dialogNamed(panel, "labelLanguageAnswer");
        // In this dialog the cancel button is an answer in its own right and leads to a message
        // and a log row.
        QCOMPARE(answer->cancelButton()->text(), QStringLiteral("Nothing printed"));
        QTest::mouseClick(answer->cancelButton(), Qt::LeftButton);
        POS_TRY_VERIFY(labelPanelMessage(panel).startsWith(QStringLiteral("Nothing printed. Check the printer is on")));
        QVERIFY(messageIsRed(panel));
        QCOMPARE(panel->shown().language, LabelLanguage::zpl);
        QVERIFY(!buttonNamed(panel, "labelSave")->isEnabled());
        const auto rows = logRows();
        QCOMPARE(rows.size(), size_t(1));
        // The bytes went out without an error, yet the row says "failed": the outcome follows what
        // the user saw on paper.
        QCOMPARE(rows[0].outcome, QStringLiteral("failed"));
        QCOMPARE(rows[0].message, QStringLiteral("Language test: nothing printed."));
    }

    void cancellingTheLanguageTestSendsNothing()
    {
        store(network(QStringLiteral("192.168.1.50")));
        LabelPrinterPanel* panel = open();
        QTest::mouseClick(buttonNamed(panel, "labelFindLanguage"), Qt::LeftButton);
        AppDialog* start = dialogNamed(panel, "labelLanguageStart");
        QTest::mouseClick(start->cancelButton(), Qt::LeftButton);
        POS_TRY_VERIFY(!panel->findChild<AppDialog*>(QStringLiteral("labelLanguageStart")));
        // A further turn of the event loop gives a second dialog the chance to open, so that the
        // next check means something.
        QTest::qWait(0);
        QVERIFY(!panel->findChild<AppDialog*>(QStringLiteral("labelLanguageAnswer")));
        QVERIFY(m_transport->sent.isEmpty());
        QVERIFY(logRows().empty());
        QCOMPARE(labelPanelMessage(panel), QString());
    }

    void aFailedSendEndsTheLanguageTest()
    {
        store(network(QStringLiteral("192.168.1.50")));
        m_transport->fails = true;
        LabelPrinterPanel* panel = open();
        QTest::mouseClick(buttonNamed(panel, "labelFindLanguage"), Qt::LeftButton);
        QTest::mouseClick(dialogNamed(panel, "labelLanguageStart")->primaryButton(), Qt::LeftButton);
        POS_TRY_COMPARE(labelPanelMessage(panel), QStringLiteral("The label printer did not answer."));
        // Looked at after the message has arrived, when the test has ended and no dialog can still
        // be on its way.
        QVERIFY(!panel->findChild<AppDialog*>(QStringLiteral("labelLanguageAnswer")));
        const auto rows = logRows();
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(rows[0].action, QStringLiteral("language_test"));
        QCOMPARE(rows[0].outcome, QStringLiteral("failed"));
    }

    void theTestLabel()
    {
        LabelPrinterPanel* panel = open(); // a new till: through the driver
        QTest::mouseClick(buttonNamed(panel, "labelTestPrint"), Qt::LeftButton);
        POS_TRY_VERIFY(labelPanelMessage(panel).startsWith(QStringLiteral("Test label sent. If it came out blank")));
        QCOMPARE(m_printer->jobs.size(), 1);
        // A reference into the fake's list, valid while no job is added. The second print below is
        // cancelled and adds none.
        const LabelJob& job = m_printer->jobs[0];
        QCOMPARE(job.lines.size(), 1);
        QCOMPARE(job.lines[0].name, QStringLiteral("Test label"));
        QCOMPARE(job.lines[0].barcode, QStringLiteral("TORV00000000"));
        QCOMPARE(job.lines[0].price, std::optional<double>(99));
        // Nothing was stored, so the label has the default size.
        QCOMPARE(job.size, LabelPrinterSetup{}.labelSize);
        QCOMPARE(logRows().at(0).action, QStringLiteral("test_label"));

        m_printer->answer = false; // cancelled in the print dialog
        QTest::mouseClick(buttonNamed(panel, "labelTestPrint"), Qt::LeftButton);
        POS_TRY_COMPARE(labelPanelMessage(panel), QStringLiteral("Cancelled."));
        QVERIFY(messageIsRed(panel));
    }

    // A stored size that is no preset reopens on its own width and height;
    // a preset reopens with the custom fields hidden.
    void aStoredCustomSizeReopensWithItsFields()
    {
        LabelPrinterSetup custom = network(QStringLiteral("192.168.1.50"));
        custom.labelSize = custom.labelSize.copyWith(60, 40);
        store(custom);
        LabelPrinterPanel* panel = open();
        QVERIFY(shows(panel, "labelCustomSize"));
        QCOMPARE(panel->findChild<QWidget*>(QStringLiteral("label-width"))->findChild<QLineEdit*>()->text(), QStringLiteral("60"));
        QCOMPARE(panel->findChild<QWidget*>(QStringLiteral("label-height"))->findChild<QLineEdit*>()->text(), QStringLiteral("40"));
        // Deleting the panel also takes it out of the window's children, so cleanup() does not
        // meet it again, and the next panel opens on the new set-up.
        delete panel;

        store(network(QStringLiteral("192.168.1.50")));
        panel = open();
        QVERIFY(!shows(panel, "labelCustomSize"));
    }

    void savingStoresTheDraft()
    {
        store(network(QStringLiteral("192.168.1.50")));
        LabelPrinterPanel* panel = open();
        // Choice 2 is thermal, which the stored value must show after the save.
        pickSetting(panel, "labelMedia", 2);
        QVERIFY(buttonNamed(panel, "labelSave")->isEnabled());
        QTest::mouseClick(buttonNamed(panel, "labelSave"), Qt::LeftButton);
        POS_TRY_VERIFY(labelPanelMessage(panel).startsWith(QStringLiteral("Saved. Labels now print on 192.168.1.50 (TSPL).")));
        QCOMPARE(m_c->read(labelPrinterSetupProvider)->state().value->media, LabelMedia::thermal);
        // Once saved, the draft and the stored set-up are equal again, so there is nothing left to
        // save.
        QVERIFY(!buttonNamed(panel, "labelSave")->isEnabled());
        const auto rows = logRows();
        QCOMPARE(rows.back().action, QStringLiteral("save_setup"));
        QCOMPARE(rows.back().outcome, QStringLiteral("ok"));
    }

    void aFailedSaveIsShownAndLogged()
    {
        store(network(QStringLiteral("192.168.1.50")));
        LabelPrinterPanel* panel = open();
        pickSetting(panel, "labelMedia", 1);
        // Copied before the save, to prove afterwards that the failure left the draft untouched.
        const LabelPrinterSetup draft = panel->shown();
        // Set only now, because store() and open() need a store that works.
        m_storeFails = true;
        QTest::mouseClick(buttonNamed(panel, "labelSave"), Qt::LeftButton);
        POS_TRY_VERIFY(!panel->isBusy());
        // An error that is not a printer problem gets a general message; its own text, "database
        // is locked", goes to the log detail instead.
        QCOMPARE(labelPanelMessage(panel),
            QStringLiteral("Something went wrong in the till. Copy the details and send them to your developer."));
        QVERIFY(messageIsRed(panel));
        // Still on, so the user can try again without changing anything.
        QVERIFY(buttonNamed(panel, "labelSave")->isEnabled());
        QCOMPARE(panel->shown(), draft);
        // The state in memory must not run ahead of the database: the media is still the one that
        // was stored.
        QCOMPARE(m_c->read(labelPrinterSetupProvider)->state().value->media, LabelMedia::printer);
        // The row can be written although the save failed, because the log fetches the database
        // through its own callback and not the failing one.
        const auto rows = logRows();
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(rows[0].action, QStringLiteral("save_setup"));
        QCOMPARE(rows[0].outcome, QStringLiteral("failed"));
        QCOMPARE(rows[0].detail.value_or(QString()), QStringLiteral("database is locked\nSetup: ") + draft.technical());
    }
};

POS_TEST_MAIN(LabelPrinterPanelTest)
#include "label_printer_panel_test.moc"
