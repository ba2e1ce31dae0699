/*
 * Lets a till set up, test and save its label printer. Edits go through set() into a draft,
 * shown() gives the set-up on screen, and refresh() derives the buttons and the status line from
 * it, so a new control needs just those three. Printer work runs as coroutines on m_runner,
 * wrapped by labelPanelGuarded, which turns exceptions into a result line and a log row. Questions
 * to the user run on m_asking and do not count as busy. The language search links the two: ask,
 * send, ask for the number, then change the draft.
 */
#include "pages/settings/label_printer_panel.h"

#include "features/labels/label_store_name_notifier.h"
#include "hardware/log/hardware_action.h"
#include "hardware/log/hardware_log_provider.h"
#include "hardware/printer/label_commands.h"
#include "hardware/printer/label_printer_providers.h"
#include "hardware/printer/printer_setup_notifier.h"
#include "hardware/printer/printer_status_provider.h"
#include "pages/settings/blank_labels_help.h"
#include "pages/settings/computer_printer_picker.h"
#include "pages/settings/label_panel_rules.h"
#include "pages/settings/picker_row.h"
#include "pages/settings/receipt_panel_rules.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/text_style.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/busy_button.h"
#include "widgets/controls/range_toggle.h"
#include "widgets/dialogs/app_dialog.h"
#include "widgets/dialogs/await_dialog.h"
#include "widgets/form/label_size_fields.h"
#include "widgets/seams/action_runner.h"
#include "widgets/seams/binding.h"
#include "widgets/settings/dropdown_setting.h"
#include "widgets/settings/text_setting.h"
#include "widgets/settings/two_up.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace pos {

namespace {

using LabelOutcome = LabelPrinterPanel::Outcome;

// Turns the end of an action into the result line, and a failure of a named
// action into its device-log row (written even when the card is gone).
QCoro::Task<LabelOutcome> labelPanelGuarded(
    QCoro::Task<LabelOutcome> work, std::shared_ptr<HardwareLog> log, std::optional<QString> action, LabelPrinterSetup setup)
{
    // The log and the set-up are taken by value, so the coroutine owns its copies and does not
    // reach back into the panel after a wait.
    LabelOutcome out;
    bool failed = false;
    try {
        out = co_await std::move(work);
    } catch (...) {
        // Any exception becomes a message and a detail here, so the caller gets an ordinary
        // outcome and needs no error path of its own.
        const auto failure = PrinterPanelFrame::failureOf(std::current_exception(), receiptPanelFailure());
        out = LabelOutcome{failure.message, failure.detail, false, false};
        failed = true;
    }
    // Without an action name no row is written. The test print uses this, since its printer logs
    // for itself and a second row would repeat the failure.
    if (failed && action) {
        log->record(
            HardwareDevice::labelPrinter, *action, HardwareOutcome::failed, out.message, labelFailureDetail(out.detail, setup));
    }
    co_return out;
}

// The log row, the status reset and the "Saved" text come after the wait. If saving throws, none
// of them happens and the guard reports the failure instead.
QCoro::Task<LabelOutcome> saveLabelSetup(std::shared_ptr<LabelPrinterSetupNotifier> notifier, std::shared_ptr<HardwareLog> log,
    ProviderContainer* container, LabelPrinterSetup setup)
{
    QCoro::Task<void> saving = notifier->save(setup);
    co_await std::move(saving);
    log->record(HardwareDevice::labelPrinter, hardware_action::saveSetup, HardwareOutcome::ok,
        QStringLiteral("Label printer saved: ") + setup.describe() + QLatin1Char('.'),
        QStringLiteral("Setup: ") + setup.technical());
    // The labels page reads the status of the new set-up.
    container->invalidate(printerStatusProvider);
    LabelOutcome out{QStringLiteral("Saved. Labels now print on ") + setup.describe() + QLatin1Char('.'), QString(), true, false};
    co_return out;
}

// Cancelling is a normal return of false, not an exception, so the guard does not treat it as a
// failure.
QCoro::Task<LabelOutcome> printLabelTest(std::shared_ptr<LabelPrinter> printer, LabelJob job, LabelConnection connection)
{
    QCoro::Task<bool> printing = printer->print(std::move(job));
    const bool printed = co_await std::move(printing);
    // Cancelled in the print dialog shows in red.
    LabelOutcome out{labelTestResult(printed, connection), QString(), printed, false};
    co_return out;
}

// Success means that the commands were sent. The printer gives no answer here about the measuring
// itself, which is why the text asks for a test label.
QCoro::Task<LabelOutcome> measureLabels(
    std::shared_ptr<RawTransport> transport, std::shared_ptr<HardwareLog> log, LabelPrinterSetup setup)
{
    QCoro::Task<void> sending = transport->send(calibrateCommands(setup));
    co_await std::move(sending);
    log->record(HardwareDevice::labelPrinter, hardware_action::calibrate, HardwareOutcome::ok,
        QStringLiteral("Sent \"Measure the labels\" to ") + setup.describe() + QLatin1Char('.'),
        QStringLiteral("Setup: ") + setup.technical());
    LabelOutcome out{QStringLiteral("The printer is measuring the labels: it feeds a few blank ones, which is normal. When it "
                                    "stops, print a test label."),
        QString(), true, false};
    co_return out;
}

// Leaves the message empty, so run() shows no result line, and sets sent, which findLanguage waits
// for before it asks for the number. No row is logged at this point, because the outcome is known
// only once the user has answered.
QCoro::Task<LabelOutcome> sendLanguageTest(std::shared_ptr<RawTransport> transport, LabelPrinterSetup setup, QString title)
{
    QCoro::Task<void> sending = transport->send(languageTestCommands(setup, title));
    co_await std::move(sending);
    LabelOutcome out;
    out.ok = true;
    out.sent = true;
    co_return out;
}

QCoro::Task<bool> askToPrintLanguageTest(QPointer<QWidget> context)
{
    // The panel may be gone by the time this starts; that counts as a "no", and no dialog is made
    // without a parent.
    if (!context) {
        co_return false;
    }
    auto* dialog = new AppDialog(QStringLiteral("Find my printer's language"),
        QStringLiteral("Every label printer understands one of a few command languages. The printer will now get one test "
                       "label in each, numbered 1 to 3. It prints only the ones it understands.\n\nKeep the labels loaded and "
                       "watch which number comes out."),
        QStringLiteral("Print test labels"), context);
    dialog->setObjectName(QStringLiteral("labelLanguageStart"));
    dialog->setContentWidth(420);
    const auto accepted = [](const AppDialog& d) { return d.result() == QDialog::Accepted; };
    QCoro::Task<bool> asking = awaitDialog(dialog, accepted);
    const bool yes = co_await std::move(asking);
    co_return yes;
}

// 0 for "Nothing printed", 1 to 3 for the number; none when closed
// without an answer.
QCoro::Task<std::optional<int>> askWhichNumberPrinted(QPointer<QWidget> context)
{
    if (!context) {
        co_return std::nullopt;
    }
    auto* dialog = new AppDialog(QStringLiteral("Which number printed?"),
        QStringLiteral("Look at the labels that came out: each says \"Language test number …\". If more than one printed, pick "
                       "the lowest number."),
        QStringLiteral("3"), context);
    dialog->setObjectName(QStringLiteral("labelLanguageAnswer"));
    dialog->setContentWidth(420);
    // Points to a string literal, which lives as long as the program, so the copies in the button
    // handlers stay valid.
    const char* answerKey = "labelAnswer";
    // "Nothing printed" answers 0 instead of cancelling.
    QToolButton* nothing = dialog->cancelButton();
    nothing->setText(QStringLiteral("Nothing printed"));
    // The cancel button would otherwise also reject the dialog, and an answer of "nothing printed"
    // could not be told from closing the window.
    QObject::disconnect(nothing, &QToolButton::clicked, dialog, &AppDialog::reject);
    QObject::connect(nothing, &QToolButton::clicked, dialog, [dialog, answerKey] {
        // The answer is stored before the dialog is accepted, because it is read back once the
        // dialog has finished.
        dialog->setProperty(answerKey, 0);
        dialog->accept();
    });
    // The dialog's own primary button serves as "3". It keeps its normal behaviour and stores no
    // answer, which the reader below takes to mean 3.
    BusyButton* three = dialog->primaryButton();
    three->setMinimumWidth(56);
    // Looks through the nested layouts for the one that directly holds the "3" button; indexOf
    // gives -1 for the others.
    for (QLayout* row : dialog->layout()->findChildren<QLayout*>()) {
        const int at = row->indexOf(three);
        if (at < 0) {
            continue;
        }
        auto* box = static_cast<QBoxLayout*>(row);
        for (int n = 1; n <= 2; ++n) {
            auto* button = new BusyButton(QString::number(n), true, dialog);
            button->setObjectName(QStringLiteral("labelLanguageNumber%1").arg(n));
            button->setAutoDefault(false);
            button->setMinimumWidth(56);
            QObject::connect(button, &QPushButton::clicked, dialog, [dialog, answerKey, n] {
                dialog->setProperty(answerKey, n);
                dialog->accept();
            });
            // Each insertion pushes "3" one place on. If it stood at index 1, "1" goes in at 1 and
            // "2" at 2, leaving "3" at 3, so the buttons read 1, 2, 3.
            box->insertWidget(at + n - 1, button);
        }
        break;
    }
    // Tells three endings apart: not accepted gives no answer, a stored value gives 0, 1 or 2, and
    // accepted without a stored value means the "3" button.
    const auto read = [answerKey](const AppDialog& d) -> std::optional<int> {
        if (d.result() != QDialog::Accepted) {
            return std::nullopt;
        }
        const QVariant given = d.property(answerKey);
        return given.isValid() ? given.toInt() : 3;
    };
    QCoro::Task<std::optional<int>> asking = awaitDialog(dialog, read);
    const std::optional<int> answer = co_await std::move(asking);
    co_return answer;
}

// A caption over a slider with its value beside it; both texts follow the
// slider as it moves.
QWidget* labelSliderRow(const QString& name, int min, int max, int at, std::function<QString(int)> caption,
    std::function<QString(int)> valueText, std::function<void(int)> onMove)
{
    auto* box = new QWidget;
    box->setObjectName(name);
    auto* column = bareColumn(box, 4);
    auto* title = new QLabel(caption(at));
    title->setObjectName(name + QStringLiteral("Caption"));
    AppTextStyles::label().applyTo(title);
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setObjectName(name + QStringLiteral("Slider"));
    // The range has to come before the value. A new slider runs from 0 to 99, so a starting value
    // of -5 would be pulled up to 0.
    slider->setRange(min, max);
    // A click beside the handle or a Page key then moves one step, not Qt's usual ten.
    slider->setPageStep(1);
    // Set before the signal is connected: building the row must not count as a move, or it would
    // create a draft that nobody made.
    slider->setValue(at);
    auto* value = new QLabel(valueText(at));
    value->setObjectName(name + QStringLiteral("Value"));
    value->setMinimumWidth(90);
    AppTextStyles::body().withSize(13).applyTo(value);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(slider, 1);
    row->addWidget(value);
    column->addWidget(title);
    column->addLayout(row);
    QObject::connect(slider, &QSlider::valueChanged, box, [title, value, caption, valueText, onMove](int v) {
        title->setText(caption(v));
        value->setText(valueText(v));
        onMove(v);
    });
    return box;
}

} // namespace

// Builds the frame with empty slots; the fields follow when the stored set-up arrives. There are
// two runners because isBusy() looks at m_runner alone, so an open question does not make the card
// look busy.
LabelPrinterPanel::LabelPrinterPanel(ProviderContainer& container, QWidget* parent) :
    PrinterPanelFrame({.name = QStringLiteral("labelPrinter"),
                          .title = QStringLiteral("Label printer"),
                          .loadingText = QStringLiteral("Loading the label printer…"),
                          .saveName = QStringLiteral("labelSave")},
        parent),
    m_container(container),
    m_runner(new ActionRunner(this)),
    m_asking(new ActionRunner(this))
{
    // Slots for the parts made again on a change; the size editor stays.
    m_topSlot = makeSlot(QStringLiteral("labelPrinterTop"));
    addPart(m_topSlot);
    // The size editor sits in neither slot, so remakeFields never replaces it. The size is stored
    // in the draft without a rebuild and then handed back to the editor.
    m_sizeFields = new LabelSizeFields(LabelSize{}, [this](const LabelSize& size) {
        set(shown().copyWith({.labelSize = size}), false);
        m_sizeFields->setSize(size);
    });
    addPart(m_sizeFields);
    m_driverHint = greyLine(QStringLiteral("Through the driver, set the same label size in the printer's driver too (Printing "
                                           "preferences)."),
        QStringLiteral("labelDriverSizeHint"));
    addPart(m_driverHint);
    m_directSlot = makeSlot(QStringLiteral("labelPrinterDirect"));
    addPart(m_directSlot);
    addPart(resultSlot());

    m_test = addAction(QStringLiteral("Print test label"), AppIcon::printer, QStringLiteral("labelTestPrint"));
    m_measure = addAction(QStringLiteral("Measure the labels"), AppIcon::ruler, QStringLiteral("labelMeasure"));
    m_measure->setToolTip(QStringLiteral("The printer feeds a few labels to learn where each one starts. Do it after loading "
                                         "a new roll, or when prints run across two labels."));
    connect(m_test, &QPushButton::clicked, this, &LabelPrinterPanel::test);
    connect(m_measure, &QPushButton::clicked, this, &LabelPrinterPanel::measure);
    connect(saveButton(), &QPushButton::clicked, this, &LabelPrinterPanel::save);
    // Starts with the checklist for the driver; refresh() switches it once the connection is
    // known.
    m_blankHelp = new BlankLabelsHelp(false);
    addBelow(m_blankHelp);

    // The buttons depend on the busy state, so they are worked out again when an action starts and
    // when it ends.
    connect(m_runner, &ActionRunner::busyChanged, this, [this] { refresh(); });
    bindState(this, m_container, labelPrinterSetupProvider, [this](const AsyncState<LabelPrinterSetup>& s) {
        // Loading or a failed read brings no value. A set-up read earlier is kept, so the card
        // does not lose its fields.
        if (!s.value) {
            refresh();
            return;
        }
        const bool first = !m_stored;
        m_stored = *s.value;
        // The draft outlives saves; without one the fields show what is stored.
        if (first) {
            // Built before the set-up was read: it starts on the stored
            // size, custom fields and all.
            m_sizeFields->restart(shown().labelSize);
            remakeFields();
        } else if (!m_draft) {
            // No draft means nobody has edited anything, so the size and the fields may follow the
            // new stored set-up. With a draft they stay as they are, and refresh() alone brings
            // the status line and Save up to date: after a save the two set-ups are equal and Save
            // goes off.
            m_sizeFields->setSize(shown().labelSize);
            remakeFields();
        }
        refresh();
    });
    refresh();
}

// The edit callbacks build on this and not on the set-up their widgets were made from. Otherwise
// moving one slider would put back the old value of another that was changed before it.
LabelPrinterSetup LabelPrinterPanel::shown() const { return shownSetup(m_draft, m_stored); }

bool LabelPrinterPanel::isBusy() const { return m_runner->isBusy(); }

// Callers pass false for edits in place, such as typing or dragging, where a rebuild would replace
// the widget in use. The last result is cleared because it speaks of an earlier set-up, so a
// caller with something to say must do so after this call.
void LabelPrinterPanel::set(LabelPrinterSetup next, bool remake)
{
    m_draft = std::move(next);
    clearResult();
    if (remake) {
        remakeFields();
    }
    refresh();
}

// Common end for the printer actions: an empty message leaves the result line alone, then the
// buttons are brought up to date, and the follow-up comes last since it may open a dialog. It also
// runs after a failure, so it has to check the outcome itself.
void LabelPrinterPanel::run(std::function<QCoro::Task<Outcome>()> action, std::function<void(const Outcome&)> after)
{
    m_runner->run(std::move(action), [this, after](Outcome outcome) {
        if (!outcome.message.isEmpty()) {
            say(outcome.message, outcome.ok, outcome.detail);
        }
        refresh();
        if (after) {
            after(outcome);
        }
    });
}

void LabelPrinterPanel::save()
{
    // A snapshot is saved. Edits made while the save runs stay in the draft and turn Save on again
    // afterwards.
    const LabelPrinterSetup setup = shown();
    // The button follows the same rule, but the check is repeated here so that the method holds
    // however it is called. It also makes sure there is a stored set-up to compare with.
    if (!m_stored || !labelCanSave(setup, *m_stored, isBusy())) {
        return;
    }
    auto notifier = m_container.read(labelPrinterSetupProvider);
    auto log = m_container.read(hardwareLogProvider);
    ProviderContainer* container = &m_container;
    // Captures the parts it needs and not this, so the work does not depend on the panel still
    // being there.
    run([notifier, log, container, setup] {
        // The log is passed twice because success is recorded inside the save and failure by the
        // guard, which gives one row either way.
        return labelPanelGuarded(saveLabelSetup(notifier, log, container, setup), log, hardware_action::saveSetup, setup);
    });
}

// Prints with the set-up on screen, saved or not, so a setting can be tried before it is stored.
void LabelPrinterPanel::test()
{
    const LabelPrinterSetup setup = shown();
    if (isBusy() || !setup.isComplete()) {
        return;
    }
    LabelJob job;
    // The store's name is read at the time of the press, so the label carries the current one.
    job.title = m_container.read(labelStoreNameProvider)->state();
    job.size = setup.labelSize;
    job.lines = {LabelLine{QStringLiteral("Test label"), QStringLiteral("TORV00000000"), 1, 99.0}};
    // The provider holds a function; calling it with the set-up gives a printer for this one job,
    // so no earlier connection is reused by the panel.
    auto printer = (*m_container.read(labelPrinterFactoryProvider))(setup);
    auto log = m_container.read(hardwareLogProvider);
    // The logged printer writes its own row.
    run([printer, job, setup, log] {
        return labelPanelGuarded(printLabelTest(printer, job, setup.connection), log, std::nullopt, setup);
    });
}

// Sends raw commands, so it needs a direct connection. Through the driver it returns at once, and
// refresh() hides its button as well.
void LabelPrinterPanel::measure()
{
    const LabelPrinterSetup setup = shown();
    if (isBusy() || !setup.isComplete() || setup.connection == LabelConnection::system) {
        return;
    }
    auto transport = (*m_container.read(rawTransportFactoryProvider))(setup);
    auto log = m_container.read(hardwareLogProvider);
    run([transport, log, setup] {
        return labelPanelGuarded(measureLabels(transport, log, setup), log, hardware_action::calibrate, setup);
    });
}

// Starts the language search. One snapshot goes through all its steps, so the test labels, the log
// rows and the final answer speak of the same printer even if the fields change in between.
void LabelPrinterPanel::findLanguage()
{
    const LabelPrinterSetup setup = shown();
    if (isBusy() || !setup.isComplete() || setup.connection == LabelConnection::system) {
        return;
    }
    const auto asking = [context = QPointer<QWidget>(this)] { return askToPrintLanguageTest(context); };
    m_asking->run(asking, [this, setup](bool yes) {
        // The busy check is made again because the question ran on the other runner, and an action
        // may have started while it was open.
        if (!yes || isBusy()) {
            return;
        }
        auto transport = (*m_container.read(rawTransportFactoryProvider))(setup);
        auto log = m_container.read(hardwareLogProvider);
        const QString title = m_container.read(labelStoreNameProvider)->state();
        run(
            [transport, log, setup, title] {
                return labelPanelGuarded(sendLanguageTest(transport, setup, title), log, hardware_action::languageTest, setup);
            },
            [this, setup](const Outcome& outcome) {
                // A failed send has already been shown and logged. Asking for a number then would
                // make no sense, as no labels are on their way.
                if (outcome.sent) {
                    askWhichNumber(setup);
                }
            });
    });
}

// Closing the question without an answer ends the search: nothing is logged and the draft stays as
// it was. "Nothing printed" is an answer, 0, and does go on to answered().
void LabelPrinterPanel::askWhichNumber(LabelPrinterSetup setup)
{
    const auto asking = [context = QPointer<QWidget>(this)] { return askWhichNumberPrinted(context); };
    m_asking->run(asking, [this, setup](std::optional<int> number) {
        if (number) {
            answered(setup, *number);
        }
    });
}

// Writes the log row for the finished search, failed when no language was found, and puts a found
// language into the draft.
void LabelPrinterPanel::answered(const LabelPrinterSetup& setup, int number)
{
    const LanguageAnswer answer = languageAnswer(number);
    m_container.read(hardwareLogProvider)
        ->record(HardwareDevice::labelPrinter, hardware_action::languageTest,
            answer.language ? HardwareOutcome::ok : HardwareOutcome::failed, answer.logMessage,
            QStringLiteral("Setup: ") + setup.technical());
    if (answer.language) {
        // Only a draft change: it is stored with "Save printer".
        set(setup.copyWith({.language = *answer.language}));
        // Has to follow set(), which clears the result line.
        say(answer.said, true);
    } else {
        say(answer.said, false);
    }
    refresh();
}

// Replaces the contents of both slots from the set-up on screen. Until one has been read there is
// nothing to fill the fields with, so it does nothing.
void LabelPrinterPanel::remakeFields()
{
    if (!m_stored) {
        return;
    }
    const LabelPrinterSetup s = shown();
    fillSlot(m_topSlot, m_top, makeTop(s));
    // Through the driver the second slot is given no widget, because media, language, darkness and
    // offsets are then the driver's business.
    fillSlot(m_directSlot, m_direct, s.connection == LabelConnection::system ? nullptr : makeDirect(s));
}

// The set-up passed in supplies the starting values and decides which printer fields are built;
// the callbacks read shown() again when they run.
QWidget* LabelPrinterPanel::makeTop(const LabelPrinterSetup& s)
{
    auto* top = new QWidget;
    top->setObjectName(QStringLiteral("labelPrinterFields"));
    auto* column = bareColumn(top, 14);

    std::vector<std::pair<LabelConnection, QString>> connections;
    for (const LabelConnection c : {LabelConnection::system, LabelConnection::network, LabelConnection::queue}) {
        connections.emplace_back(c, labelConnectionLabel(c));
    }
    // The connection decides which fields and which help text belong on the card, so this call
    // leaves out the false that edits in place pass.
    auto* connection = new DropdownSetting<LabelConnection>(QStringLiteral("How the till sends labels"), s.connection,
        std::move(connections), [this](const LabelConnection& c) { set(shown().copyWith({.connection = c})); },
        {.hint = QStringLiteral("Not selected"), .help = labelConnectionHelp(s.connection)});
    connection->setObjectName(QStringLiteral("labelConnection"));
    column->addWidget(connection);

    switch (s.connection) {
    case LabelConnection::system: {
        ComputerPrinterPicker::Params p;
        p.kind = PrinterPickerKind::labels;
        p.currentKey = s.printerId;
        p.currentName = s.printerName;
        p.byName = false;
        // No particular printer is a valid choice here, and it is stored as an empty id and name.
        p.automatic = true;
        p.onChanged = [this](const std::optional<PrinterDevice>& printer) {
            set(shown().copyWith(
                {.printerId = printer ? printer->id : QString(), .printerName = printer ? printer->name : QString()}));
        };
        column->addWidget(new ComputerPrinterPicker(m_container, std::move(p)));
        break;
    }
    // Here the printer's name is the key itself, so the picker is told to match by name and the
    // same text serves as key and as label.
    case LabelConnection::queue: {
        // Lets the name be typed. Spaces around it are cut off, since they would make a different
        // name.
        auto* fallback = new TextSetting(QStringLiteral("Printer name"), s.queue,
            [this](const QString& text) { set(shown().copyWith({.queue = text.trimmed()}), false); },
            {.help = QStringLiteral("The name this computer gives the printer, e.g. GODEX G500.")});
        fallback->setObjectName(QStringLiteral("label-queue"));
        ComputerPrinterPicker::Params p;
        p.kind = PrinterPickerKind::labels;
        p.currentKey = s.queue;
        p.currentName = s.queue;
        p.byName = true;
        p.automatic = false;
        p.fallback = fallback;
        p.onChanged = [this](const std::optional<PrinterDevice>& printer) {
            set(shown().copyWith({.queue = printer ? printer->name : QString()}));
        };
        column->addWidget(new ComputerPrinterPicker(m_container, std::move(p)));
        break;
    }
    case LabelConnection::network: {
        // Typing keeps the fields: only the buttons follow each key.
        auto* host = new TextSetting(QStringLiteral("Printer address"), s.host,
            [this](const QString& text) { set(shown().copyWith({.host = text.trimmed()}), false); },
            {.help = QStringLiteral("e.g. 192.168.1.50")});
        host->setObjectName(QStringLiteral("label-host"));
        auto* port = new TextSetting(QStringLiteral("Port"), QString::number(s.port),
            [this](const QString& text) {
                // Text that gives no port leaves the draft's port unchanged, so a half-typed entry
                // does not overwrite a working number.
                if (const std::optional<int> value = receiptPortOf(text)) {
                    set(shown().copyWith({.port = *value}), false);
                }
            },
            {.help = QStringLiteral("Almost always 9100.")});
        port->setObjectName(QStringLiteral("label-port"));
        column->addWidget(new TwoUp(host, port));
        break;
    }
    }
    return top;
}

// Built for the two direct connections. Most edits here change a value without changing which
// fields are needed, so they pass false and the sliders stay under the user's hand.
QWidget* LabelPrinterPanel::makeDirect(const LabelPrinterSetup& s)
{
    auto* direct = new QWidget;
    direct->setObjectName(QStringLiteral("labelPrinterDirectFields"));
    auto* column = bareColumn(direct, 14);

    std::vector<std::pair<LabelMedia, QString>> media;
    for (const LabelMedia m : {LabelMedia::printer, LabelMedia::ribbon, LabelMedia::thermal}) {
        media.emplace_back(m, labelMediaLabel(m));
    }
    auto* mediaRow = new DropdownSetting<LabelMedia>(QStringLiteral("Labels on the roll"), s.media, std::move(media),
        [this](const LabelMedia& m) { set(shown().copyWith({.media = m}), false); },
        {.hint = QStringLiteral("Not selected"),
            .help = QStringLiteral("Not sure? Scratch a blank label hard with a fingernail. If it turns black, the labels are "
                                   "heat-sensitive and need no ribbon. If it stays white, a ribbon must be loaded, or nothing "
                                   "prints.")});
    mediaRow->setObjectName(QStringLiteral("labelMedia"));
    column->addWidget(mediaRow);

    std::vector<std::pair<LabelLanguage, QString>> languages;
    for (const LabelLanguage l : {LabelLanguage::tspl, LabelLanguage::zpl, LabelLanguage::ezpl}) {
        languages.emplace_back(l, labelLanguageLabel(l));
    }
    auto* language = new DropdownSetting<LabelLanguage>(QStringLiteral("Printer language"), s.language, std::move(languages),
        [this](const LabelLanguage& l) { set(shown().copyWith({.language = l}), false); },
        {.hint = QStringLiteral("Not selected"),
            .help = QStringLiteral("The commands the printer understands. Not sure? Tap \"Find my printer's language\".")});
    language->setObjectName(QStringLiteral("labelLanguage"));
    column->addWidget(language);

    auto* find = new QPushButton(QStringLiteral("Find my printer's language"));
    find->setObjectName(QStringLiteral("labelFindLanguage"));
    find->setProperty("role", "textButton");
    find->setIcon(tintedIcon(appIcon(AppIcon::search), AppColors::defaultBlue(), 18));
    find->setAutoDefault(false);
    find->setCursor(Qt::PointingHandCursor);
    connect(find, &QPushButton::clicked, this, &LabelPrinterPanel::findLanguage);
    // Kept so that refresh() can switch it on and off; it tests the pointer first, as the button
    // exists only with a direct connection.
    m_findLanguage = find;
    column->addWidget(find, 0, Qt::AlignLeft);

    auto* head = new QWidget;
    auto* headColumn = bareColumn(head, 6);
    auto* headCaption = new QLabel(QStringLiteral("Print head"));
    AppTextStyles::label().applyTo(headCaption);
    // Two positions stand for two values: 300 selects the second, and any other stored number
    // shows as 203. The number itself is not changed until the user picks a position.
    auto* dpi = new RangeToggle({QStringLiteral("203 dpi"), QStringLiteral("300 dpi")}, s.dpi == 300 ? 1 : 0,
        [this](int index) { set(shown().copyWith({.dpi = index == 1 ? 300 : 203}), false); });
    dpi->setObjectName(QStringLiteral("labelDpi"));
    headColumn->addWidget(headCaption);
    headColumn->addWidget(dpi, 0, Qt::AlignLeft);
    headColumn->addWidget(
        greyLine(QStringLiteral("Most shop label printers are 203 dpi; it is on the sticker under the printer.")));
    column->addWidget(head);

    column->addWidget(labelSliderRow(
        QStringLiteral("labelDarkness"), 1, 15, s.darkness, [](int v) { return QStringLiteral("Darkness: %1").arg(v); },
        [](int v) { return QString::number(v); }, [this](int v) { set(shown().copyWith({.darkness = v}), false); }));
    column->addWidget(labelSliderRow(
        QStringLiteral("labelGapMm"), 0, 10, s.gapMm, [](int v) { return QStringLiteral("Gap between labels: %1 mm").arg(v); },
        [](int v) { return QStringLiteral("%1 mm").arg(v); }, [this](int v) { set(shown().copyWith({.gapMm = v}), false); }));
    // Half millimetres on the sliders.
    const auto sideways = [](int half) { return labelShiftText(QStringLiteral("right"), QStringLiteral("left"), half / 2.0); };
    // The positive word comes first: a slider value of 3 reads "1.5 mm down" and -3 reads "1.5 mm
    // up".
    const auto upDown = [](int half) { return labelShiftText(QStringLiteral("down"), QStringLiteral("up"), half / 2.0); };
    // A slider holds whole numbers, so -20 to 20 stands for -10 to 10 mm. A stored 2.5 becomes 5
    // and returns as 2.5. Rounding matters for values between the steps: 1.3 doubles to 2.6 and
    // lands on 3, shown as 1.5 mm, where cutting off would give 1.
    column->addWidget(labelSliderRow(
        QStringLiteral("labelShiftX"), -20, 20, int(std::lround(s.shiftXMm * 2)),
        [sideways](int v) { return QStringLiteral("Move print sideways: ") + sideways(v); }, sideways,
        [this](int v) { set(shown().copyWith({.shiftXMm = v / 2.0}), false); }));
    column->addWidget(labelSliderRow(
        QStringLiteral("labelShiftY"), -20, 20, int(std::lround(s.shiftYMm * 2)),
        [upDown](int v) { return QStringLiteral("Move print up or down: ") + upDown(v); }, upDown,
        [this](int v) { set(shown().copyWith({.shiftYMm = v / 2.0}), false); }));
    column->addWidget(greyLine(QStringLiteral("The print sits in the middle of each label. If it is off to one side on "
                                              "every label, move it here and print a test label.")));
    return direct;
}

// The one place that sets what can be pressed and seen, from the stored set-up, the draft and the
// busy state. It changes none of them, so it can be called after any change, as often as needed.
void LabelPrinterPanel::refresh()
{
    showLoaded(m_stored.has_value(), m_stored ? labelStatusLine(*m_stored) : QString());
    // Before the first read the card shows its loading state, and there is no set-up to judge the
    // buttons by.
    if (!m_stored) {
        return;
    }
    const LabelPrinterSetup s = shown();
    const bool busy = isBusy();
    const bool direct = s.connection != LabelConnection::system;
    // Test, measure and the language search share this condition. Save has a stricter one, as it
    // also needs a difference from what is stored.
    const bool ready = !busy && s.isComplete();
    m_test->setEnabled(ready);
    m_measure->setVisible(direct);
    m_measure->setEnabled(ready);
    if (m_findLanguage) {
        m_findLanguage->setEnabled(ready);
    }
    // The hint and the measure button are opposites: one belongs to the driver, the other to a
    // direct connection.
    m_driverHint->setVisible(!direct);
    saveButton()->setBusy(busy);
    saveButton()->setEnabled(labelCanSave(s, *m_stored, busy));
    static_cast<BlankLabelsHelp*>(m_blankHelp)->setDirect(direct);
}

} // namespace pos
