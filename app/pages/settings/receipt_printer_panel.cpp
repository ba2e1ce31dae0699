/*
 * Runs the receipt printer card: it edits a draft of the stored set-up and starts the save, test
 * and drawer actions. A field change copies shown(), alters the copy and hands it to set(), which
 * keeps it as m_draft, clears the old result and normally rebuilds the fields. The actions go
 * through run(), which turns a task's result or exception into the result line. No fields exist
 * until the binding delivers a stored set-up. Changes to the stored set-up, the draft or the busy
 * state have to end in refresh(), which brings the status line and buttons up to date.
 */
#include "pages/settings/receipt_printer_panel.h"

#include "core/providers/clock_provider.h"
#include "features/receipts/receipt_seller_notifier.h"
#include "hardware/log/hardware_action.h"
#include "hardware/log/hardware_log_provider.h"
#include "hardware/printer/printer_setup_notifier.h"
#include "hardware/printer/receipt_printer_providers.h"
#include "pages/settings/computer_printer_picker.h"
#include "pages/settings/picker_row.h"
#include "pages/settings/receipt_panel_rules.h"
#include "pages/settings/receipt_test_bill.h"
#include "pages/settings/windows_usb_picker.h"
#include "theme/text_style.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/range_toggle.h"
#include "widgets/seams/action_runner.h"
#include "widgets/seams/binding.h"
#include "widgets/settings/dropdown_setting.h"
#include "widgets/settings/switch_setting.h"
#include "widgets/settings/text_setting.h"
#include "widgets/settings/two_up.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace pos {

namespace {

using ReceiptOutcome = ReceiptPrinterPanel::Outcome;

// Turns the end of an action into the result line.
QCoro::Task<ReceiptOutcome> receiptPanelGuarded(QCoro::Task<ReceiptOutcome> work)
{
    ReceiptOutcome out;
    try {
        // Awaiting rethrows what the task threw, so a failed action comes back as an Outcome with
        // ok false and run() needs only one end handler.
        out = co_await std::move(work);
    } catch (...) {
        const auto failure = PrinterPanelFrame::failureOf(std::current_exception(), receiptPanelFailure());
        out = ReceiptOutcome{failure.message, failure.detail, false, std::nullopt};
    }
    co_return out;
}

// The arguments are taken by value because a coroutine outlives the call that starts it;
// references to the caller's locals would dangle after the first suspension.
QCoro::Task<ReceiptOutcome> saveReceiptSetup(
    std::shared_ptr<ReceiptPrinterSetupNotifier> notifier, std::shared_ptr<HardwareLog> log, ReceiptPrinterSetup setup)
{
    QCoro::Task<void> saving = notifier->save(setup);
    co_await std::move(saving);
    // Reached only when the save has finished without throwing, so a failed save leaves neither
    // this log entry nor the "Saved" result.
    log->record(HardwareDevice::receiptPrinter, hardware_action::saveSetup, HardwareOutcome::ok,
        QStringLiteral("Receipt printer saved: ") + setup.describe() + QLatin1Char('.'),
        QStringLiteral("Setup: ") + setup.technical());
    // The set-up travels back in the outcome so that run() can tell whether the draft is still the
    // one that was saved.
    ReceiptOutcome out{
        QStringLiteral("Saved. Bills now print on ") + setup.describe() + QLatin1Char('.'), QString(), true, setup};
    co_return out;
}

// The caller keeps no pointer to the printer, so the one held in this coroutine keeps it alive
// until the drawer command ends.
QCoro::Task<ReceiptOutcome> openReceiptDrawer(std::shared_ptr<ReceiptPrinter> printer)
{
    QCoro::Task<void> opening = printer->openDrawer();
    co_await std::move(opening);
    ReceiptOutcome out{QStringLiteral("Open signal sent. If the drawer stayed shut, check its cable is in the printer's drawer "
                                      "socket (marked DK or RJ11)."),
        QString(), true, std::nullopt};
    co_return out;
}

QCoro::Task<ReceiptOutcome> printReceiptTest(std::shared_ptr<ReceiptPrinter> printer, ReceiptDoc bill, ReceiptPaper paper)
{
    // One copy whatever the set-up says, and no drawer.
    QCoro::Task<bool> printing = printer->print(std::move(bill), hardware_action::testBill, 1, false);
    // A false result means the print was cancelled, which is not a failure: the outcome stays ok
    // and only its text differs.
    const bool printed = co_await std::move(printing);
    ReceiptOutcome out{receiptTestResult(printed, paper), QString(), true, std::nullopt};
    co_return out;
}

} // namespace

ReceiptPrinterPanel::ReceiptPrinterPanel(ProviderContainer& container, QWidget* parent) :
    PrinterPanelFrame({.name = QStringLiteral("receiptPrinter"),
                          .title = QStringLiteral("Receipt printer"),
                          .loadingText = QStringLiteral("Loading the receipt printer…"),
                          .saveName = QStringLiteral("receiptSave")},
        parent),
    m_container(container),
    m_runner(new ActionRunner(this))
{
    loadingLine()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("receiptPrinterBody"));
    // The layout has to be on the body before setWidget below, because QScrollArea does not show
    // content whose layout is added later.
    m_body = new QVBoxLayout(body);
    m_body->setContentsMargins(0, 0, 8, 0);
    m_body->setSpacing(14);
    // The result line sits under the fields, above the stretch.
    m_body->addWidget(resultSlot());
    m_body->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("receiptPrinterScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(body);
    // setWidget turns the body's background fill on, so switching it off must come after that call
    // or the body would cover the card's own background.
    scroll->viewport()->setAutoFillBackground(false);
    body->setAutoFillBackground(false);
    scroll->setMinimumHeight(160);
    addPart(scroll, 1);

    m_test = addAction(QStringLiteral("Print test bill"), AppIcon::receipt, QStringLiteral("receiptTestBill"));
    m_drawer = addAction(QStringLiteral("Open cash drawer"), AppIcon::posTerminal, QStringLiteral("receiptOpenDrawerNow"));
    connect(m_test, &QPushButton::clicked, this, &ReceiptPrinterPanel::test);
    connect(m_drawer, &QPushButton::clicked, this, &ReceiptPrinterPanel::drawer);
    connect(saveButton(), &QPushButton::clicked, this, &ReceiptPrinterPanel::save);

    // Both the start and the end of an action pass through here, so the buttons follow the runner.
    connect(m_runner, &ActionRunner::busyChanged, this, [this] { refresh(); });
    bindState(this, m_container, receiptSellerProvider, [this](const ReceiptSellerState& s) {
        // Only the presence of a logo matters to the fields, as it decides whether the logo switch
        // exists. Other seller changes just wait in m_seller for the next test bill and leave the
        // fields alone.
        const bool logoBefore = m_seller.logoPath.has_value();
        m_seller = s.seller;
        if (m_stored && logoBefore != m_seller.logoPath.has_value()) {
            remakeFields();
        }
    });
    bindState(this, m_container, receiptPrinterSetupProvider, [this](const AsyncState<ReceiptPrinterSetup>& s) {
        // A state without a value leaves m_stored as it was, so a card that has already loaded
        // keeps its fields during a reload or after an error.
        if (!s.value) {
            refresh();
            return;
        }
        // Must be read before m_stored is assigned, or it would be false even for the first load.
        const bool first = !m_stored;
        m_stored = *s.value;
        // The draft outlives saves; without one the fields show what is stored.
        if (first || !m_draft) {
            remakeFields();
        }
        refresh();
    });
    // Puts the card in its loading look if no set-up has arrived yet.
    refresh();
}

// The fields, buttons and actions all read this, so a test bill or drawer signal tries what is on
// screen even before it is saved.
ReceiptPrinterSetup ReceiptPrinterPanel::shown() const { return shownSetup(m_draft, m_stored); }

bool ReceiptPrinterPanel::isBusy() const { return m_runner->isBusy(); }

// Most callers need the remake, since the paper and connection decide which fields exist. Text
// fields pass false, because a rebuild on each key would replace the box being typed in and lose
// its cursor.
void ReceiptPrinterPanel::set(ReceiptPrinterSetup next, bool remake)
{
    m_draft = std::move(next);
    // The last result was about the set-up before this change.
    clearResult();
    if (remake) {
        remakeFields();
    }
    refresh();
}

void ReceiptPrinterPanel::run(std::function<QCoro::Task<Outcome>()> action)
{
    // The lambda creates the task only when the runner calls it, so nothing starts before the
    // runner takes the action on.
    m_runner->run([action] { return receiptPanelGuarded(action()); },
        [this](Outcome outcome) {
            if (outcome.ok) {
                // A draft that is now what was saved counts as saved, so Save
                // goes off after the first save of a new till too.
                if (outcome.saved && m_draft && m_draft->toJsonString() == outcome.saved->toJsonString()) {
                    // A field changed while the save was running makes the two texts differ, and
                    // that newer draft is then not marked.
                    m_draft->saved = true;
                }
                say(outcome.message, true);
            } else {
                say(outcome.message, false, outcome.detail);
            }
            // Has to follow the mark above, or Save would be judged on the old saved flag.
            refresh();
        });
}

void ReceiptPrinterPanel::save()
{
    // This copy is fixed at the click, so edits made during the save do not reach it.
    const ReceiptPrinterSetup setup = shown();
    // refresh() disables the button under the same rule; testing it again here makes a call at any
    // other moment do nothing.
    if (!m_stored || !receiptCanSave(setup, *m_stored, isBusy())) {
        return;
    }
    auto notifier = m_container.read(receiptPrinterSetupProvider);
    auto log = m_container.read(hardwareLogProvider);
    // The lambda holds its own pointers and set-up and does not use the panel, so the work does
    // not depend on the panel's members.
    run([notifier, log, setup] { return saveReceiptSetup(notifier, log, setup); });
}

void ReceiptPrinterPanel::drawer()
{
    const ReceiptPrinterSetup setup = shown();
    if (isBusy() || !setup.isComplete()) {
        return;
    }
    // The factory is copied out and called with the shown set-up inside the action, so each click
    // gets a printer made for the current draft.
    const ReceiptPrinterFactory factory = *m_container.read(receiptPrinterFactoryProvider);
    run([factory, setup] { return openReceiptDrawer(factory(setup)); });
}

void ReceiptPrinterPanel::test()
{
    const ReceiptPrinterSetup setup = shown();
    if (isBusy() || !setup.isComplete()) {
        return;
    }
    const ReceiptPrinterFactory factory = *m_container.read(receiptPrinterFactoryProvider);
    // The bill is made at the click, so its seller, time and layout belong to the same moment as
    // the set-up it is printed with.
    const ReceiptDoc bill = receiptTestBill(setup, m_seller, m_container.read(clockProvider)->now());
    run([factory, setup, bill] { return printReceiptTest(factory(setup), bill, setup.paper); });
}

void ReceiptPrinterPanel::remakeFields()
{
    if (!m_stored) {
        return;
    }
    QWidget* next = makeFields(shown());
    QWidget* old = m_fields;
    // m_fields is moved to the new widget before the swap, so it does not keep pointing at the one
    // being replaced.
    m_fields = next;
    if (old) {
        swapWidget(m_body, old, next);
    } else {
        // Index 0 puts the first fields above the result line and the stretch, which the
        // constructor has already added. Later sets take the place of the old one.
        m_body->insertWidget(0, next);
    }
}

// The widgets show the values of s, but their callbacks start from shown(), because typing changes
// the draft without a remake and leaves s behind. If an address is typed and the copies are then
// set to 2, starting from s would drop the address.
QWidget* ReceiptPrinterPanel::makeFields(const ReceiptPrinterSetup& s)
{
    auto* fields = new QWidget;
    fields->setObjectName(QStringLiteral("receiptPrinterFields"));
    auto* column = bareColumn(fields, 14);

    std::vector<std::pair<ReceiptPaper, QString>> papers;
    for (const ReceiptPaper p : {ReceiptPaper::mm58, ReceiptPaper::mm80, ReceiptPaper::a4}) {
        papers.emplace_back(p, receiptPaperLabel(p));
    }
    auto* paper = new DropdownSetting<ReceiptPaper>(QStringLiteral("Paper"), s.paper, std::move(papers),
        [this](const ReceiptPaper& p) { set(receiptWithPaper(shown(), p)); },
        {.hint = QStringLiteral("Not selected"),
            .help
            = QStringLiteral("A thermal bill printer takes a 58 mm or 80 mm roll. A4 prints a full tax invoice on an office "
                             "printer.")});
    paper->setObjectName(QStringLiteral("receiptPaper"));
    column->addWidget(paper);

    std::vector<std::pair<ReceiptConnection, QString>> connections;
    // A4 offers a single connection here, the same one receiptWithPaper forces.
    for (const ReceiptConnection c : receiptConnectionChoices(s.paper)) {
        connections.emplace_back(c, receiptConnectionLabel(c));
    }
    auto* connection
        = new DropdownSetting<ReceiptConnection>(QStringLiteral("How the till sends bills"), s.connection, std::move(connections),
            [this](const ReceiptConnection& c) {
                ReceiptPrinterSetup next = shown();
                next.connection = c;
                set(next);
            },
            {.hint = QStringLiteral("Not selected"), .help = receiptConnectionHelp(s.connection)});
    connection->setObjectName(QStringLiteral("receiptConnection"));
    column->addWidget(connection);

    column->addWidget(makePrinterRow(s));

    // A4 has no characters field, and receiptWithPaper has already set the count to 0, so no
    // hidden roll width stays behind.
    if (s.paper != ReceiptPaper::a4) {
        auto* chars = new QWidget;
        auto* charsColumn = bareColumn(chars, 6);
        auto* caption = new QLabel(QStringLiteral("Characters per line"));
        AppTextStyles::label().applyTo(caption);
        const std::vector<ReceiptCharsChoice> choices = receiptCharsChoices(s.paper);
        QStringList labels;
        // A stored count that is not among the choices leaves the first one, the usual, selected.
        int selected = 0;
        for (int i = 0; i < int(choices.size()); ++i) {
            labels << choices[i].label;
            if (choices[i].value == receiptCharsSelected(s)) {
                selected = i;
            }
        }
        auto* toggle = new RangeToggle(labels, selected, [this, choices](int index) {
            // The index is checked before it is used on the captured copy of the choices, whose
            // order matches the labels.
            if (index < 0 || index >= int(choices.size())) {
                return;
            }
            ReceiptPrinterSetup next = shown();
            // For the first choice this stores 0 and not the number in its label: "Usual (48)"
            // saves 0.
            next.chars = choices[index].value;
            set(next);
        });
        toggle->setObjectName(QStringLiteral("receiptChars"));
        charsColumn->addWidget(caption);
        charsColumn->addWidget(toggle, 0, Qt::AlignLeft);
        charsColumn->addWidget(PrinterPanelFrame::greyLine(QStringLiteral(
            "Print a test bill: the line of digits on it must fill exactly one line. Some 80 mm printers fit 42.")));
        column->addWidget(chars);
    }

    auto* copies = new DropdownSetting<int>(QStringLiteral("Copies of each bill"), s.copies,
        {{1, QStringLiteral("1")}, {2, QStringLiteral("2")}, {3, QStringLiteral("3")}},
        [this](const int& n) {
            ReceiptPrinterSetup next = shown();
            next.copies = n;
            set(next);
        },
        {.help = QStringLiteral("Printed after payment. \"Print a copy\" on the bill always prints one more.")});
    copies->setObjectName(QStringLiteral("receiptCopies"));
    column->addWidget(copies);

    // Makes a switch handler from a function that sets one member. The lambdas passed in must
    // capture nothing, since they are converted to plain function pointers.
    const auto edit = [this](void (*change)(ReceiptPrinterSetup&, bool)) {
        return [this, change](bool on) {
            ReceiptPrinterSetup next = shown();
            change(next, on);
            set(next);
        };
    };
    auto* autoPrint
        = new SwitchSetting(QStringLiteral("Print after payment"), QStringLiteral("Print the bill as soon as it is paid."),
            s.autoPrint, edit([](ReceiptPrinterSetup& x, bool on) { x.autoPrint = on; }));
    autoPrint->setObjectName(QStringLiteral("receiptAutoPrint"));
    column->addWidget(autoPrint);

    const bool direct = s.connection != ReceiptConnection::system;
    auto* openDrawer = new SwitchSetting(QStringLiteral("Open the cash drawer on cash bills"),
        direct ? QStringLiteral("The drawer plugs into the receipt printer, which opens it.")
               : QStringLiteral("Needs the printer set up as \"Direct\"."),
        receiptDrawerShownOn(s), edit([](ReceiptPrinterSetup& x, bool on) { x.openDrawer = on; }), QIcon(), direct);
    openDrawer->setObjectName(QStringLiteral("receiptOpenDrawer"));
    // Under the system connection the switch reads off whatever is stored. Keeping it disabled
    // stops a tap from overwriting the stored choice, which shows again when the connection turns
    // direct.
    openDrawer->toggle()->setEnabled(direct);
    column->addWidget(openDrawer);

    auto* barcode = new SwitchSetting(QStringLiteral("Print the bill number as a barcode"),
        QStringLiteral("At the bottom, so a return can find the bill by scanning it."), s.printBarcode,
        edit([](ReceiptPrinterSetup& x, bool on) { x.printBarcode = on; }));
    barcode->setObjectName(QStringLiteral("receiptBarcode"));
    column->addWidget(barcode);

    // Without a logo the switch is not made, but printLogo keeps its value and shows again if a
    // logo is added.
    if (m_seller.logoPath) {
        auto* logo = new SwitchSetting(QStringLiteral("Print the shop logo"),
            QStringLiteral("At the top. Logos in plain black on white print best on a thermal roll."), s.printLogo,
            edit([](ReceiptPrinterSetup& x, bool on) { x.printLogo = on; }));
        logo->setObjectName(QStringLiteral("receiptLogo"));
        column->addWidget(logo);
    }
    return fields;
}

// Each connection edits its own members: id and name for system, the queue for a direct printer,
// host and port for network. Switching the connection alone does not clear the others, so an
// address typed for network is still there after a look at another connection.
QWidget* ReceiptPrinterPanel::makePrinterRow(const ReceiptPrinterSetup& s)
{
    switch (s.connection) {
    case ReceiptConnection::system: {
        ComputerPrinterPicker::Params p;
        p.kind = PrinterPickerKind::receipts;
        p.currentKey = s.printerId;
        p.currentName = s.printerName;
        // The picker is keyed by id here, so currentKey must be printerId and not the name.
        p.byName = false;
        p.automatic = true;
        p.onChanged = [this](const std::optional<PrinterDevice>& printer) {
            ReceiptPrinterSetup next = shown();
            // No printer means the automatic entry was picked. Both members are cleared, so the
            // name of an earlier printer does not stay with an empty id.
            next.printerId = printer ? printer->id : QString();
            next.printerName = printer ? printer->name : QString();
            set(next);
        };
        return new ComputerPrinterPicker(m_container, std::move(p));
    }
    case ReceiptConnection::queue:
        return new WindowsUsbPicker(m_container, s, [this](ReceiptPrinterSetup next) { set(std::move(next)); });
    case ReceiptConnection::network:
        break;
    }
    // Typing keeps the fields: only the buttons follow each key.
    auto* host = new TextSetting(QStringLiteral("Printer address"), s.host,
        [this](const QString& text) {
            ReceiptPrinterSetup next = shown();
            // Spaces around a pasted address are dropped from the draft, while the box keeps the
            // text as typed.
            next.host = text.trimmed();
            set(next, false);
        },
        {.help = QStringLiteral("e.g. 192.168.1.60")});
    host->setObjectName(QStringLiteral("receipt-host"));
    auto* port = new TextSetting(QStringLiteral("Port"), QString::number(s.port),
        [this](const QString& text) {
            // Text that is not a port, such as an empty box or 70000, changes nothing, and the
            // draft keeps the last valid number.
            if (const std::optional<int> value = receiptPortOf(text)) {
                ReceiptPrinterSetup next = shown();
                next.port = *value;
                set(next, false);
            }
        },
        {.help = QStringLiteral("Almost always 9100.")});
    port->setObjectName(QStringLiteral("receipt-port"));
    return new TwoUp(host, port);
}

// Safe to call at any time: before the set-up has loaded it only updates the loading state and
// returns, as there is nothing to judge the buttons by.
void ReceiptPrinterPanel::refresh()
{
    showLoaded(m_stored.has_value(), m_stored ? receiptStatusLine(*m_stored) : QString());
    if (!m_stored) {
        return;
    }
    // The status line above tells what is stored, while the buttons go by what is shown, so an
    // unsaved edit changes the buttons but not the line.
    const ReceiptPrinterSetup s = shown();
    const bool busy = isBusy();
    const bool direct = s.connection != ReceiptConnection::system;
    m_test->setEnabled(!busy && s.isComplete());
    // The drawer is opened through the printer's own commands, so the button is hidden for the
    // system connection.
    m_drawer->setVisible(direct);
    m_drawer->setEnabled(!busy && s.isComplete());
    saveButton()->setBusy(busy);
    // A test needs only a complete set-up, but Save also needs a difference from what is already
    // saved.
    saveButton()->setEnabled(receiptCanSave(s, *m_stored, busy));
}

} // namespace pos
