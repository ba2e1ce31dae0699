#include "widgets/seams/latest_on_worker.h"

#include "support/test_main.h"
#include "support/test_waits.h"

#include <QSemaphore>
#include <QtTest>
#include <memory>

using namespace pos;

class LatestOnWorkerTest : public QObject {
    Q_OBJECT

private slots:
    // Small work is used at once, large work when it is done, and a run
    // overtaken by a newer one is never used.
    void theNewestRunWins()
    {
        QObject owner;
        LatestOnWorker latest(&owner);
        QList<int> used;
        auto held = std::make_shared<QSemaphore>();

        latest.run(
            true,
            [held] {
                held->acquire();
                return 1;
            },
            [&](int v) { used << v; });
        latest.run(
            false, [] { return 2; }, [&](int v) { used << v; });
        QCOMPARE(used, QList<int>{2});

        latest.run(
            true, [] { return 3; }, [&](int v) { used << v; });
        QTRY_COMPARE(used, (QList<int>{2, 3}));
        held->release();
        // The first run ends after the third was used: it is dropped.
        QThreadPool::globalInstance()->waitForDone(int(test::kWaitMs));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(used, (QList<int>{2, 3}));
    }

    // A result that comes after its owner is gone is not used.
    void nothingAfterTheOwnerGoes()
    {
        bool usedAny = false;
        auto held = std::make_shared<QSemaphore>();
        {
            QObject owner;
            LatestOnWorker latest(&owner);
            latest.run(
                true,
                [held] {
                    held->acquire();
                    return 1;
                },
                [&](int) { usedAny = true; });
        }
        held->release();
        QThreadPool::globalInstance()->waitForDone(int(test::kWaitMs));
        QCoreApplication::processEvents();
        QVERIFY(!usedAny);
    }
};

POS_TEST_GUILESS_MAIN(LatestOnWorkerTest)
#include "latest_on_worker_test.moc"
