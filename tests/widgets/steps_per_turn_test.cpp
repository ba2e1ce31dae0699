#include "widgets/seams/steps_per_turn.h"

#include "support/test_main.h"
#include "support/test_waits.h"

#include <QWidget>
#include <QtTest>
#include <memory>

using namespace pos;

class StepsPerTurnTest : public QObject {
    Q_OBJECT

private slots:
    // One step a turn, in order, none at the call itself: what a step
    // posts runs before the next step. A newer run drops what the last one
    // had left, even from inside a step.
    void stepsRunOnePerTurn()
    {
        QObject owner;
        StepsPerTurn steps(&owner);
        QStringList ran;
        steps.run({[&] {
                       ran << "a1";
                       QMetaObject::invokeMethod(&owner, [&] { ran << "posted"; }, Qt::QueuedConnection);
                   },
            [&] { ran << "a2"; }});
        QVERIFY(ran.isEmpty());
        QVERIFY(steps.isRunning());
        POS_TRY_VERIFY(!steps.isRunning());
        QCOMPARE(ran, (QStringList{"a1", "posted", "a2"}));

        steps.run({[&] {
                       ran << "b1";
                       steps.run({[&] { ran << "c1"; }});
                   },
            [&] { ran << "b2"; }});
        POS_TRY_VERIFY(!steps.isRunning());
        QCOMPARE(ran, (QStringList{"a1", "posted", "a2", "b1", "c1"}));

        steps.run({});
        QVERIFY(!steps.isRunning());
    }

    // Steps that follow a paint wait for it, then run a turn after it.
    void stepsCanWaitForAPaint()
    {
        QWidget painted;
        painted.resize(200, 100);
        StepsPerTurn steps(&painted);
        QStringList ran;
        steps.runAfterPaint(&painted, {[&] { ran << "1"; }, [&] { ran << "2"; }});
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QVERIFY(ran.isEmpty());
        QVERIFY(steps.isRunning());
        painted.show();
        painted.repaint();
        QVERIFY(ran.isEmpty());
        POS_TRY_COMPARE(ran, (QStringList{"1", "2"}));
        QVERIFY(!steps.isRunning());

        // A newer run drops one still waiting for its paint.
        steps.runAfterPaint(&painted, {[&] { ran << "stale"; }});
        steps.run({[&] { ran << "3"; }});
        painted.repaint();
        POS_TRY_VERIFY(!steps.isRunning());
        QCOMPARE(ran, (QStringList{"1", "2", "3"}));
    }

    // Steps left when the owner goes are never run.
    void nothingAfterTheOwnerGoes()
    {
        bool ranAny = false;
        {
            QObject owner;
            StepsPerTurn steps(&owner);
            steps.run({[&] { ranAny = true; }});
        }
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QVERIFY(!ranAny);
    }
};

POS_TEST_MAIN(StepsPerTurnTest)
#include "steps_per_turn_test.moc"
