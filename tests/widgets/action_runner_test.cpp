/*
 * Drives ActionRunner with coroutine actions that stop at a signal until the test emits it, so
 * checks can fall before, during and after an action. The tests share a Run with their actions
 * through a shared_ptr: the action counts its start there, waits at the gate, then answers 42 or
 * throws. Emitting the gate resumes it, and the tests wait for the outcome in the event loop. They
 * cover a widget that goes away mid-action, the rule of one run() at a time, actions without a
 * value, the routes a failure takes, and start(), which works beside run().
 */
#include "widgets/controls/busy_button.h"
#include "utils/user_facing_exception.h"
#include "widgets/seams/action_runner.h"

#include <QCoroSignal>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "support/signal_gate.h"
#include "support/test_main.h"

using namespace pos;
using pos::test::SignalGate;

namespace {

// What an action shares with the test; it outlives any widget.
struct Run {
    // A signal is not remembered: an emit before the coroutine waits here wakes nobody. Each wait
    // needs its own later emit.
    SignalGate gate;
    // Raised before the wait, so a test can count starts while the action is still held.
    int started = 0;
    bool finished = false;
    bool fail = false;
};

// The shared_ptr is taken by value because a coroutine copies its parameters into its frame. The
// Run thus stays alive through the wait even when the caller's lambda is gone.
QCoro::Task<int> waitThenAnswer(std::shared_ptr<Run> run)
{
    ++run->started;
    co_await qCoro(&run->gate, &SignalGate::opened);
    // Set ahead of the failure branch, so a test waiting for the end sees it whether the action
    // answers or throws.
    run->finished = true;
    if (run->fail) {
        throw UserFacingException(QStringLiteral("The bill was not saved."), QStringLiteral("disk full"));
    }
    co_return 42;
}

// Drops the 42 to give an action of type void. An exception from the inner task still passes
// through the co_await.
QCoro::Task<void> waitOnly(std::shared_ptr<Run> run)
{
    co_await waitThenAnswer(run);
}

} // namespace

class ActionRunnerTest : public QObject {
    Q_OBJECT

private slots:
    // Crosses two ways of losing the widget with two outcomes, so that neither the success
    // callback nor the error callback can slip through.
    void widgetGoneBeforeTheActionEnds_data()
    {
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("fails");
        QTest::newRow("deleted, action succeeds") << false << false;
        QTest::newRow("deleted, action fails") << false << true;
        QTest::newRow("closed with delete-on-close, action succeeds") << true << false;
        QTest::newRow("closed with delete-on-close, action fails") << true << true;
    }

    // Both callbacks hold a raw pointer to the widget, so a call after its death would touch freed
    // memory. The test ends the action after the widget is gone and expects zero calls.
    void widgetGoneBeforeTheActionEnds()
    {
        QFETCH(bool, closed);
        QFETCH(bool, fails);
        auto run = std::make_shared<Run>();
        run->fail = fails;
        auto* widget = new QWidget;
        QPointer<QWidget> alive = widget;
        auto* runner = new ActionRunner(widget);
        int calledBack = 0;
        const auto action = [run] { return waitThenAnswer(run); };
        QVERIFY(runner->run(
            action,
            [widget, &calledBack](int) {
                widget->setWindowTitle(QStringLiteral("done"));
                ++calledBack;
            },
            [widget, &calledBack](const UserError&) {
                widget->setWindowTitle(QStringLiteral("failed"));
                ++calledBack;
            }));
        QVERIFY(runner->isBusy());

        if (closed) {
            widget->setAttribute(Qt::WA_DeleteOnClose);
            widget->show();
            widget->close();
            // Delete-on-close deletes through the event loop, not inside close(), so the widget's
            // end has to be waited for.
            POS_TRY_VERIFY(alive.isNull());
        } else {
            delete widget;
        }
        emit run->gate.opened();
        POS_TRY_VERIFY(run->finished); // the action itself ran to its end
        // One more turn of the event loop gives a queued callback its chance to arrive before the
        // count is read.
        QCoreApplication::processEvents();
        QCOMPARE(calledBack, 0);
    }

    void oneAtATimeWithTheButtonDisabled()
    {
        // Declared before the runner, so the runner is destroyed first and does not outlive the
        // button it was given.
        QPushButton pay;
        ActionRunner runner(&pay);
        runner.disableWhileBusy(&pay);
        QSignalSpy busy(&runner, &ActionRunner::busyChanged);
        auto run = std::make_shared<Run>();
        const auto action = [run] { return waitThenAnswer(run); };
        // Stays empty until the continuation runs, which tells "no answer yet" apart from any
        // number.
        std::optional<int> answer;
        const auto done = [&answer](int value) { answer = value; };

        QVERIFY(runner.run(action, done));
        QVERIFY(!pay.isEnabled());
        QVERIFY(!runner.run(action, done)); // the second press is ignored
        QCOMPARE(run->started, 1);

        emit run->gate.opened();
        POS_TRY_VERIFY(answer.has_value());
        QCOMPARE(*answer, 42);
        QVERIFY(!runner.isBusy());
        QVERIFY(pay.isEnabled());
        // The refused press added no signal: one accepted run gives exactly true, then false.
        QCOMPARE(busy.size(), 2);
        QCOMPARE(busy.at(0).at(0).toBool(), true);
        QCOMPARE(busy.at(1).at(0).toBool(), false);
        // Free again for the next press.
        QVERIFY(runner.run(action, done));
        QCOMPARE(run->started, 2);
        // The second run waits anew, so the first emit does not serve it. Letting it end keeps it
        // from being left suspended when the locals go.
        emit run->gate.opened();
        POS_TRY_VERIFY(!runner.isBusy());
    }

    void anActionWithoutAValue()
    {
        QPushButton save;
        ActionRunner runner(&save);
        auto run = std::make_shared<Run>();
        bool done = false;
        // The continuation takes no argument here, as there is no value to hand over.
        QVERIFY(runner.run([run] { return waitOnly(run); }, [&done] { done = true; }));
        QVERIFY(runner.isBusy());
        emit run->gate.opened();
        POS_TRY_VERIFY(done);
        QVERIFY(!runner.isBusy());
    }

    // The first two rows differ only in whether a handler is given. In the third the action
    // succeeds and its continuation throws a plain runtime_error: the user gets the fallback
    // message, and the exception's own text becomes the detail.
    void failureReachesTheScreenAsUserError_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("withOnError");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("detail");
        QTest::newRow("action throws, screen handles it") << "action" << true << "The bill was not saved."
                                                          << "disk full";
        QTest::newRow("action throws, no handler: failed()") << "action" << false << "The bill was not saved."
                                                             << "disk full";
        QTest::newRow("continuation throws") << "continuation" << true << UserError::fallbackMessage() << "bad row";
    }

    void failureReachesTheScreenAsUserError()
    {
        QFETCH(QString, where);
        QFETCH(bool, withOnError);
        QFETCH(QString, message);
        QFETCH(QString, detail);
        QWidget screen;
        ActionRunner runner(&screen);
        QSignalSpy failedSpy(&runner, &ActionRunner::failed);
        auto run = std::make_shared<Run>();
        // In the "continuation" row this stays false, so the action answers 42 and the throw comes
        // from done instead.
        run->fail = where == QStringLiteral("action");
        const auto action = [run] { return waitThenAnswer(run); };
        const auto done = [](int) { throw std::runtime_error("bad row"); };
        std::optional<UserError> handled;
        // Left empty in the row without a handler, which is what sends the failure to the failed()
        // signal.
        std::function<void(const UserError&)> onError;
        if (withOnError) {
            onError = [&handled](const UserError& e) { handled = e; };
        }

        QVERIFY(runner.run(action, done, onError));
        emit run->gate.opened();
        // A failure must end the busy state just as a success does.
        POS_TRY_VERIFY(!runner.isBusy());
        const UserError expected{message, detail};
        if (withOnError) {
            QVERIFY(handled.has_value());
            QCOMPARE(*handled, expected);
            // A failure goes one way only: once the handler has it, the signal stays silent.
            QCOMPARE(failedSpy.size(), 0);
        } else {
            QCOMPARE(failedSpy.size(), 1);
            QCOMPARE(failedSpy.at(0).at(0).value<UserError>(), expected);
        }
    }

    // A busy button pressed by a real click: its action starts once, it
    // turns while the action runs, and is pressable again after.
    void aBusyButtonActsOnceHoweverOftenPressed()
    {
        QWidget screen;
        auto* pay = new BusyButton(QStringLiteral("Pay"), true, &screen);
        pay->setObjectName(QStringLiteral("pay"));
        auto* runner = new ActionRunner(&screen);
        runner->showBusyOn(pay);
        auto run = std::make_shared<Run>();
        // The runner is the connection's context object, so the connection ends with it. The
        // result of run() is dropped, since a refused press needs no answer.
        QObject::connect(pay, &QPushButton::clicked, runner, [runner, run] { runner->run([run] { return waitOnly(run); }); });
        screen.show();

        auto* button = screen.findChild<BusyButton*>(QStringLiteral("pay"));
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::mouseClick(button, Qt::LeftButton);
        button->setFocus();
        // Space is the keyboard's way to click a push button, so both input paths are tried
        // against the busy state.
        QTest::keyClick(button, Qt::Key_Space);
        QCOMPARE(run->started, 1);
        QVERIFY(button->isBusy());
        QVERIFY(!button->isEnabled());

        emit run->gate.opened();
        POS_TRY_VERIFY(!button->isBusy());
        QVERIFY(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(run->started, 2);
        emit run->gate.opened();
        POS_TRY_VERIFY(!runner->isBusy());
    }

    // Work each input starts anew runs beside the rest, never shows busy,
    // and fails the same way.
    void startRunsEveryInputWithoutBusy()
    {
        QWidget screen;
        ActionRunner runner(&screen);
        QSignalSpy busy(&runner, &ActionRunner::busyChanged);
        auto first = std::make_shared<Run>();
        auto second = std::make_shared<Run>();
        second->fail = true;
        QList<int> answers;
        std::optional<UserError> failure;
        runner.start([first] { return waitThenAnswer(first); }, [&answers](int v) { answers << v; });
        runner.start([second] { return waitThenAnswer(second); }, [&answers](int v) { answers << v; },
            [&failure](const UserError& e) { failure = e; });
        QCOMPARE(first->started, 1);
        QCOMPARE(second->started, 1);
        QVERIFY(!runner.isBusy());
        // This action shares the gate of the first one, so a single emit resumes both. It has no
        // continuation, which is why answers ends with one 42 and not two.
        QVERIFY(runner.run([first] { return waitThenAnswer(first); })); // a button's action is not held up
        emit first->gate.opened();
        emit second->gate.opened();
        POS_TRY_VERIFY(failure.has_value());
        POS_TRY_VERIFY(!runner.isBusy());
        QCOMPARE(answers, QList<int>{42});
        QCOMPARE(failure->message, QStringLiteral("The bill was not saved."));
        QCOMPARE(busy.size(), 2); // only run's
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
POS_TEST_MAIN(ActionRunnerTest)
#include "action_runner_test.moc"
