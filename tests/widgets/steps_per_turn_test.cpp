#include "widgets/seams/steps_per_turn.h"

#include "support/test_main.h"
#include "support/test_waits.h"

#include <QtTest>
#include <memory>

using namespace pos;

class StepsPerTurnTest : public QObject {
    Q_OBJECT

private slots:
    // One step a turn, in order, none at the call itself; a newer run
    // drops what the last one had left, even from inside a step.
    void stepsRunOnePerTurn()
    {
        QObject owner;
        StepsPerTurn steps(&owner);
        QStringList ran;
        steps.run({[&] { ran << "a1"; }, [&] { ran << "a2"; }, [&] { ran << "a3"; }});
        QVERIFY(ran.isEmpty());
        QVERIFY(steps.isRunning());
        QCoreApplication::sendPostedEvents();
        QCOMPARE(ran, QStringList{"a1"});
        QCoreApplication::sendPostedEvents();
        QCOMPARE(ran, (QStringList{"a1", "a2"}));

        steps.run({[&] {
                       ran << "b1";
                       steps.run({[&] { ran << "c1"; }});
                   },
            [&] { ran << "b2"; }});
        QTRY_VERIFY(!steps.isRunning());
        QCOMPARE(ran, (QStringList{"a1", "a2", "b1", "c1"}));

        steps.run({});
        QVERIFY(!steps.isRunning());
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
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QVERIFY(!ranAny);
    }
};

POS_TEST_GUILESS_MAIN(StepsPerTurnTest)
#include "steps_per_turn_test.moc"
