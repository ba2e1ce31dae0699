/*
 * Tests AppDialog and the helpers built on it, confirmStep, askReason and awaitDialog, through
 * real clicks and key presses on a shown window. The helpers are coroutines: a test starts one,
 * keeps its task, finds the dialog that opened under the window, works it, and only then awaits
 * the task for the answer. Work behind the primary button waits at a gate, so the busy state lasts
 * until the test ends it. The window made for each test is the parent of its dialogs.
 */
#include "models/transfer/pos_branding.h"
#include "support/await.h"
#include "support/signal_gate.h"
#include "support/test_main.h"
#include "theme/app_theme.h"
#include "utils/user_facing_exception.h"
#include "widgets/controls/busy_button.h"
#include "widgets/dialogs/app_dialog.h"
#include "widgets/dialogs/ask_reason.h"
#include "widgets/dialogs/await_dialog.h"
#include "widgets/dialogs/confirm_step.h"

#include <QApplication>
#include <QCoroSignal>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

using namespace pos;
using pos::test::SignalGate;

namespace {

// The primary's work; it waits on the gate, so a test decides when it ends.
struct Work {
    // Must be emitted after the work has started, since a signal sent while nobody waits is lost.
    SignalGate gate;
    int started = 0;
    bool fail = false;
};

// Counts the start before it waits, so repeated presses show up while the dialog is still busy.
// The shared_ptr is taken by value to keep the Work alive in the coroutine's frame.
QCoro::Task<void> waitForGate(std::shared_ptr<Work> work)
{
    ++work->started;
    co_await qCoro(&work->gate, &SignalGate::opened);
    if (work->fail) {
        // The first text is the one the dialog shows on its error line; the tests look for it
        // there.
        throw UserFacingException(QStringLiteral("The order was not saved."), QStringLiteral("HTTP 500"));
    }
}

// A dialog that asks before every close, as a dialog whose write's outcome
// is unknown does.
class AskingDialog : public AppDialog {
    Q_OBJECT
public:
    using AppDialog::AppDialog;
    // Escape and the cancel button both end up in reject(), so overriding it catches both. The
    // callback calls the base version by name; calling reject() again would only ask again.
    void reject() override
    {
        askBeforeClosing(QStringLiteral("Close without the office's answer?"), QStringLiteral("It may be booked."), [this] {
            // Tells a close that came through the question from any other way the dialog might be
            // hidden.
            closedAfterAsking = true;
            AppDialog::reject();
        });
    }
    bool closedAfterAsking = false;
};

// A control of its own kind, pressed by the mouse like the range toggle.
class PressCounter : public QWidget {
    Q_OBJECT

public:
    int presses = 0;

protected:
    // Qt does not deliver mouse presses to a disabled widget, so a count that stays at 0 shows
    // that the lock reaches even a plain QWidget.
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

// Polls until the named child exists and is visible, as a dialog may open only after some turns of
// the event loop. It gives null when the time runs out, so the caller has to check the result
// before using it.
template <class T>
T* openedChild(QWidget* window, const QString& name)
{
    T* found = nullptr;
    const bool opened = QTest::qWaitFor([&] {
        // Looked up anew on each poll, so no pointer is carried over from an earlier turn.
        found = window->findChild<T*>(name);
        return found && found->isVisible();
    }, pos::test::kWaitMs);
    return opened ? found : nullptr;
}

} // namespace

class AppDialogTest : public QObject {
    Q_OBJECT

private slots:
    // The window must be on screen first, since the tests check visibility, focus and real mouse
    // input on its children.
    void init()
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(1024, 600);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get(), pos::test::kWaitMs));
    }
    void cleanup() { m_window.reset(); }

    // An empty optional stands for "no reason given", so blank input can never pass as an empty
    // reason. Only the ends are trimmed; the space inside "wrong size" stays.
    void reasonIsTrimmedAndNeverBlank_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<std::optional<QString>>("reason");
        QTest::newRow("empty") << QString() << std::optional<QString>();
        QTest::newRow("spaces only") << QStringLiteral("   \t ") << std::optional<QString>();
        QTest::newRow("between spaces") << QStringLiteral("  damaged  ") << std::optional<QString>(QStringLiteral("damaged"));
        QTest::newRow("inner spaces kept") << QStringLiteral("wrong size ")
                                           << std::optional<QString>(QStringLiteral("wrong size"));
    }
    void reasonIsTrimmedAndNeverBlank()
    {
        QFETCH(QString, typed);
        QFETCH(std::optional<QString>, reason);
        QCOMPARE(reasonGiven(typed), reason);
    }

    // Only the action button means yes. Every way of leaving the question, the window's own close
    // included, has to count as no.
    void confirmStepAnswersByHowItCloses_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("answer");
        QTest::newRow("action button") << QStringLiteral("primary") << true;
        QTest::newRow("Back") << QStringLiteral("back") << false;
        QTest::newRow("Esc") << QStringLiteral("esc") << false;
        QTest::newRow("window closed") << QStringLiteral("close") << false;
    }
    void confirmStepAnswersByHowItCloses()
    {
        QFETCH(QString, how);
        QFETCH(bool, answer);
        // The task is started here and kept, not awaited: awaiting it now would block the test
        // before it could press anything.
        QCoro::Task<bool> asking
            = confirmStep(m_window.get(), QStringLiteral("Approve this order?"), QStringLiteral("Stock is ordered."), "Approve");
        auto* dialog = openedChild<AppDialog>(m_window.get(), QStringLiteral("confirmStep"));
        QVERIFY(dialog);
        auto* primary = dialog->findChild<QPushButton*>(QStringLiteral("appDialogPrimary"));
        auto* back = dialog->findChild<QToolButton*>(QStringLiteral("appDialogCancel"));
        QCOMPARE(primary->text(), QStringLiteral("Approve"));
        QCOMPARE(back->text(), QStringLiteral("Back"));
        if (how == QLatin1String("primary")) {
            QTest::mouseClick(primary, Qt::LeftButton);
        } else if (how == QLatin1String("back")) {
            QTest::mouseClick(back, Qt::LeftButton);
        } else if (how == QLatin1String("esc")) {
            QTest::keyClick(dialog, Qt::Key_Escape);
        } else {
            dialog->close();
        }
        QCOMPARE(test::await(std::move(asking)), answer);
        // The dialog must also leave the window's children and not merely hide. Its deletion may
        // take some turns of the event loop, so it is polled for.
        POS_TRY_VERIFY(!m_window->findChild<AppDialog*>());
    }

    // A dialog that asks asks at every close, however soon it follows a
    // "Back"; only "Close" closes.
    void closingAnUnknownWriteAsksEachTime_data()
    {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("Cancel") << false;
        QTest::newRow("Escape") << true;
    }
    // Asks twice and goes back each time, then asks a third time and confirms. This shows that a
    // "Back" neither closes the dialog nor uses up the question.
    void closingAnUnknownWriteAsksEachTime()
    {
        QFETCH(bool, byEscape);
        auto* dialog = new AskingDialog(QStringLiteral("Pay bills"), QString(), QStringLiteral("Pay"), m_window.get());
        dialog->open();
        QVERIFY(QTest::qWaitForWindowExposed(dialog, pos::test::kWaitMs));
        const auto closeOnce = [&] {
            if (byEscape) {
                QTest::keyClick(dialog, Qt::Key_Escape);
            } else {
                QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
            }
        };
        // Filters by visibility because a question already answered may still be a child of the
        // dialog while it awaits deletion.
        const auto askingNow = [&]() -> AppDialog* {
            for (AppDialog* d : dialog->findChildren<AppDialog*>(QStringLiteral("confirmStep"))) {
                if (d->isVisible()) {
                    return d;
                }
            }
            return nullptr;
        };
        for (int round = 0; round < 2; ++round) { // the second right after "Back"
            closeOnce();
            // Looked up without waiting, so the question has to appear within the close call
            // itself.
            AppDialog* asking = askingNow();
            QVERIFY(asking);
            // Aimed at the dialog beneath the question, as a hasty second press would be.
            closeOnce(); // a second close while it asks adds no question
            int shown = 0;
            for (AppDialog* d : dialog->findChildren<AppDialog*>(QStringLiteral("confirmStep"))) {
                shown += d->isVisible() ? 1 : 0;
            }
            QCOMPARE(shown, 1);
            // The question's own cancel button is its "Back".
            QTest::mouseClick(asking->cancelButton(), Qt::LeftButton);
            QVERIFY(!asking->isVisible());
            QVERIFY(dialog->isVisible());
        }
        closeOnce();
        AppDialog* asking = askingNow();
        QVERIFY(asking);
        QCOMPARE(asking->findChild<QLabel*>(QStringLiteral("appDialogTitle"))->text(),
            QStringLiteral("Close without the office's answer?"));
        // This is the one press that runs the callback, which sets the flag and then really closes
        // the dialog.
        QTest::mouseClick(asking->primaryButton(), Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
        QVERIFY(dialog->closedAfterAsking);
        // The dialog is only hidden by now, so the test that created it deletes it.
        delete dialog;
    }

    // Held or busy, nothing given to addContent takes input, whatever its
    // kind and however deep it sits, a piece added meanwhile too; the
    // dialog's own buttons stay; lifting it gives back only what it took.
    void heldInputsTakeNothing()
    {
        // The hold condition captures this flag by reference, so it has to outlive the dialog,
        // which is deleted at the end of the test.
        bool held = true;
        auto* dialog = new AppDialog(QStringLiteral("Save order"), QString(), QStringLiteral("Save"), m_window.get());
        auto* field = new QLineEdit;
        field->setObjectName(QStringLiteral("field"));
        dialog->addContent(field);
        auto* box = new QWidget;
        // Sits inside another widget's layout, so the lock has to reach below the pieces handed to
        // addContent.
        auto* counter = new PressCounter;
        counter->setFixedSize(40, 20);
        auto* offAnyway = new QPushButton(QStringLiteral("Off"));
        // Disabled before any lock. It shows at the end that lifting the lock does not enable what
        // was off already.
        offAnyway->setEnabled(false);
        auto* row = new QHBoxLayout(box);
        row->addWidget(counter);
        row->addWidget(offAnyway);
        dialog->addContent(box);
        dialog->holdInputsWhile([&held] { return held; });
        dialog->open();
        QVERIFY(QTest::qWaitForWindowExposed(dialog, pos::test::kWaitMs));
        QVERIFY(dialog->inputsLocked());
        // Added while the lock is on, with no new call to holdInputsWhile.
        auto* later = new QLineEdit;
        dialog->addContent(later);
        QTest::mouseClick(counter, Qt::LeftButton);
        QTest::keyClicks(field, QStringLiteral("12"));
        QTest::keyClicks(later, QStringLiteral("12"));
        QCOMPARE(counter->presses, 0);
        QVERIFY(field->text().isEmpty());
        QVERIFY(later->text().isEmpty());
        // A hold locks only the content. The primary stays usable, as the next step presses it.
        QVERIFY(dialog->primaryButton()->isEnabled());
        QVERIFY(dialog->cancelButton()->isEnabled());

        // From here on the hold no longer applies, so the lock seen below can only come from the
        // running work.
        held = false;
        auto work = std::make_shared<Work>();
        // A failure keeps the dialog open, so the inputs can be tried again after the busy time.
        work->fail = true;
        dialog->setPrimaryWork([work] { return waitForGate(work); });
        QTest::mouseClick(dialog->primaryButton(), Qt::LeftButton);
        QVERIFY(dialog->inputsLocked()); // busy
        emit work->gate.opened();
        // The lock is lifted some time after the emit, when the coroutine has thrown and the
        // dialog has handled it.
        POS_TRY_VERIFY(!dialog->inputsLocked());
        QTest::mouseClick(counter, Qt::LeftButton);
        QTest::keyClicks(field, QStringLiteral("12"));
        // Exactly 1: the press made under the lock was dropped, not kept for later.
        QCOMPARE(counter->presses, 1);
        QCOMPARE(field->text(), QStringLiteral("12"));
        QVERIFY(later->isEnabled());
        QVERIFY(!offAnyway->isEnabled());
        delete dialog;
    }

    // Follows the primary button through blank, valid and edited text. It must be enabled just as
    // long as the trimmed text is not empty.
    void askReasonFollowsEveryKeystroke()
    {
        QCoro::Task<std::optional<QString>> asking = askReason(m_window.get(), QStringLiteral("Cancel this order?"));
        auto* dialog = openedChild<AppDialog>(m_window.get(), QStringLiteral("askReason"));
        QVERIFY(dialog);
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("askReasonField"));
        auto* primary = dialog->findChild<QPushButton*>(QStringLiteral("appDialogPrimary"));
        QCOMPARE(primary->text(), QStringLiteral("Cancel order"));
        QCOMPARE(field->maxLength(), 300);
        // The field takes the focus without a click, so a user can type at once. Focus arrives
        // with the window's activation, hence the wait.
        POS_TRY_COMPARE(QApplication::focusWidget(), field);
        QVERIFY(!primary->isEnabled());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("   "));
        QVERIFY(!primary->isEnabled());
        // Return must not get around the disabled button: with three spaces typed the dialog stays
        // open.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(dialog->isVisible());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("damaged "));
        QVERIFY(primary->isEnabled());
        // The field now holds three spaces and "damaged "; Backspace removes the last space. The
        // three in front remain, and the answer still comes out as "damaged".
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        // Moves only the cursor. The button has to stay pressable when a key changes no text.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
        QTest::mouseClick(primary, Qt::LeftButton);
        QCOMPARE(test::await(std::move(asking)), std::optional<QString>(QStringLiteral("damaged")));
    }

    // Text already typed is thrown away on "Back": the answer is an empty optional, not "late".
    void askReasonBackGivesNone()
    {
        QCoro::Task<std::optional<QString>> asking = askReason(m_window.get(), QStringLiteral("Cancel this order?"));
        auto* dialog = openedChild<AppDialog>(m_window.get(), QStringLiteral("askReason"));
        QVERIFY(dialog);
        QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("askReasonField")), QStringLiteral("late"));
        QTest::mouseClick(dialog->findChild<QToolButton*>(QStringLiteral("appDialogCancel")), Qt::LeftButton);
        QCOMPARE(test::await(std::move(asking)), std::optional<QString>());
    }

    // The primary's work runs once however often it is pressed; while it
    // runs nothing closes the dialog; a failure stays on the error line.
    void primaryWorkIsBusyThenClosesOrShowsItsFailure_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("succeeds") << false;
        QTest::newRow("fails") << true;
    }
    // Both rows share the busy part and split after the gate opens: success closes the dialog and
    // answers true, failure leaves it open for the user, whose cancel then answers false.
    void primaryWorkIsBusyThenClosesOrShowsItsFailure()
    {
        QFETCH(bool, fails);
        auto work = std::make_shared<Work>();
        work->fail = fails;
        auto* dialog = new AppDialog(QStringLiteral("Record payment"), QStringLiteral("₹500.00 from Ravi Traders"),
            QStringLiteral("Record"), m_window.get());
        dialog->setPrimaryWork([work] { return waitForGate(work); });
        // awaitDialog turns the closed dialog into the task's answer with this function, so true
        // stands for accepted and false for every other close.
        const auto accepted = [](const AppDialog& d) { return d.result() == QDialog::Accepted; };
        QCoro::Task<bool> closing = awaitDialog(dialog, accepted);
        QVERIFY(QTest::qWaitForWindowExposed(dialog, pos::test::kWaitMs));
        auto* primary = dialog->findChild<BusyButton*>(QStringLiteral("appDialogPrimary"));
        auto* cancel = dialog->findChild<QToolButton*>(QStringLiteral("appDialogCancel"));

        QTest::mouseClick(primary, Qt::LeftButton);
        QTest::mouseClick(primary, Qt::LeftButton);
        // Space would press a focused button, so the keyboard is tried as well as the second
        // click.
        QTest::keyClick(primary, Qt::Key_Space);
        QCOMPARE(work->started, 1);
        QVERIFY(dialog->isBusy());
        QVERIFY(primary->isBusy());
        QVERIFY(!cancel->isEnabled());
        // Escape and close() take different routes, the key handler and the close event, so each
        // has to be refused while the work runs.
        QTest::keyClick(dialog, Qt::Key_Escape);
        dialog->close();
        QVERIFY(dialog->isVisible());

        emit work->gate.opened();
        if (!fails) {
            // The dialog closes by itself on success, and the pointers to it and its buttons are
            // not used after this.
            QCOMPARE(test::await(std::move(closing)), true);
            return;
        }
        POS_TRY_VERIFY(!dialog->isBusy());
        QVERIFY(dialog->isVisible());
        // Only the sentence meant for the user appears; the "HTTP 500" detail is not part of the
        // label.
        QCOMPARE(
            dialog->findChild<QLabel*>(QStringLiteral("appDialogError"))->text(), QStringLiteral("The order was not saved."));
        QVERIFY(dialog->findChild<QLabel*>(QStringLiteral("appDialogError"))->isVisible());
        // Both buttons come back, so the user can try again or leave.
        QVERIFY(primary->isEnabled());
        QVERIFY(cancel->isEnabled());
        QTest::mouseClick(cancel, Qt::LeftButton);
        QCOMPARE(test::await(std::move(closing)), false);
    }

    // The question dies with its window and nobody answers it. The waiting task must still finish,
    // with no reason, instead of hanging forever.
    void dialogGoneWithItsParentGivesNoAnswer()
    {
        QCoro::Task<std::optional<QString>> asking = askReason(m_window.get(), QStringLiteral("Cancel this order?"));
        QVERIFY(openedChild<AppDialog>(m_window.get(), QStringLiteral("askReason")));
        // The later reset in cleanup finds the pointer empty and does nothing.
        m_window.reset();
        QCOMPARE(test::await(std::move(asking)), std::optional<QString>());
    }

    // A long body scrolls inside the dialog; its buttons stay in the window.
    void buttonsStayInSight_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("1024x600") << QSize(1024, 600);
        QTest::newRow("1920x1080") << QSize(1920, 1080);
    }
    // Sixty sentences make a body of about 3900 characters, far taller than the small window. The
    // dialog has to stay within the window's height and keep both buttons inside its own area.
    void buttonsStayInSight()
    {
        QFETCH(QSize, window);
        m_window->resize(window);
        QString body;
        for (int i = 0; i < 60; ++i) {
            body += QStringLiteral("Every line of this order is cancelled and its stock is released. ");
        }
        auto* dialog = new AppDialog(QStringLiteral("Cancel this order?"), body, QStringLiteral("Cancel order"), m_window.get());
        QCoro::Task<void> closing = awaitDialog(dialog);
        QVERIFY(QTest::qWaitForWindowExposed(dialog, pos::test::kWaitMs));
        QVERIFY(dialog->height() <= window.height());
        for (const char* name : {"appDialogPrimary", "appDialogCancel"}) {
            auto* button = dialog->findChild<QWidget*>(QLatin1String(name));
            // The button's position is relative to its own parent, so it is mapped to the dialog
            // before the two rectangles are compared.
            const QRect inDialog(button->mapTo(dialog, QPoint(0, 0)), button->size());
            QVERIFY2(dialog->rect().contains(inDialog), name);
            QVERIFY(button->isVisible());
        }
        // A failure's sentence below a long body is scrolled into sight.
        dialog->setError(QStringLiteral("No clear answer came from the office, so this may already be saved."));
        auto* error = dialog->findChild<QLabel*>(QStringLiteral("appDialogError"));
        auto* viewport = dialog->findChild<QScrollArea*>(QStringLiteral("appDialogScroll"))->viewport();
        // Measures the label in the viewport's coordinates, where scrolling shifts it. It is a
        // lambda so that each poll measures afresh, as layout and scrolling may follow later.
        const auto errorInSight
            = [&] { return viewport->rect().contains(QRect(error->mapTo(viewport, QPoint(0, 0)), error->size())); };
        POS_TRY_VERIFY(errorInSight());
        // Closes the dialog and lets the waiting coroutine finish before the window is destroyed.
        dialog->reject();
        test::await(std::move(closing));
    }

    // A dialog that goes on after its work (a done view) hears the success
    // instead of closing, and can change its title, body and busy text.
    void workThatGoesOnKeepsTheDialogOpen()
    {
        auto work = std::make_shared<Work>();
        auto* dialog = new AppDialog(QStringLiteral("Hand over"), QString(), QStringLiteral("Book"), m_window.get());
        int succeeded = 0;
        // The second function is called on success in place of closing. It captures the dialog
        // itself, which is still open at that moment.
        dialog->setPrimaryWork([work] { return waitForGate(work); },
            [&succeeded, dialog] {
                ++succeeded;
                dialog->setTitle(QStringLiteral("Handed over"));
                dialog->setBody(QStringLiteral("Invoice SINV-1: ₹10.00."));
                dialog->primaryButton()->setLabel(QStringLiteral("Done"));
                // Takes the work away, so the next press of the primary simply accepts the dialog.
                // That is why started is still 1 at the end.
                dialog->setPrimaryWork({});
            });
        auto* primary = dialog->primaryButton();
        primary->setBusyLabel(QStringLiteral("Booking…"));
        const auto accepted = [](const AppDialog& d) { return d.result() == QDialog::Accepted; };
        QCoro::Task<bool> closing = awaitDialog(dialog, accepted);
        QVERIFY(QTest::qWaitForWindowExposed(dialog, pos::test::kWaitMs));
        // An empty body takes no room. isVisibleTo asks whether the label would show along with
        // the dialog, so it reads the label's own state.
        QVERIFY(!dialog->findChild<QLabel*>(QStringLiteral("appDialogBody"))->isVisibleTo(dialog));
        QTest::mouseClick(primary, Qt::LeftButton);
        // The busy text is in place right after the click, before the gate opens.
        QCOMPARE(primary->text(), QStringLiteral("Booking…"));
        emit work->gate.opened();
        POS_TRY_COMPARE(succeeded, 1);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("appDialogTitle"))->text(), QStringLiteral("Handed over"));
        QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("appDialogBody"))->text(), QStringLiteral("Invoice SINV-1: ₹10.00."));
        QCOMPARE(primary->text(), QStringLiteral("Done"));
        QTest::mouseClick(primary, Qt::LeftButton);
        // The answer comes only with the second press; the success of the work alone did not
        // complete the task.
        QCOMPARE(test::await(std::move(closing)), true);
        QCOMPARE(work->started, 1);
    }

    // Under the till's style sheet the title and body keep their sizes.
    void textStylesHoldUnderTheAppStyleSheet()
    {
        // The style sheet applies to the whole application, so it would reach other tests too if
        // it stayed.
        AppTheme::build(BrandColors::from(PosBranding())).apply(*qApp);
        AppDialog dialog(QStringLiteral("Record payment"), QStringLiteral("₹500.00"), QStringLiteral("Record"), m_window.get());
        dialog.show();
        const int title = dialog.findChild<QLabel*>(QStringLiteral("appDialogTitle"))->font().pixelSize();
        const int body = dialog.findChild<QLabel*>(QStringLiteral("appDialogBody"))->font().pixelSize();
        // Taken off before the comparisons, because a failed QCOMPARE leaves the function at once
        // and would skip this line. The sizes were already read while the sheet was on.
        qApp->setStyleSheet(QString());
        QCOMPARE(title, 18);
        QCOMPARE(body, 14);
    }

private:
    // Made anew by init for each test and row. Destroying it takes along the dialogs that are
    // still its children.
    std::unique_ptr<QWidget> m_window;
};

POS_TEST_MAIN(AppDialogTest)
#include "app_dialog_test.moc"
