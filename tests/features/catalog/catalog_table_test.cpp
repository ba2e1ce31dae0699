#include "features/catalog/catalog_table.h"
#include "support/held_pool.h"
#include "support/test_main.h"
#include "support/test_waits.h"

#include <QMutex>
#include <QTest>
#include <QThread>

using namespace pos;

namespace {

// The threads that freed large tables.
struct FreedTables {
    QMutex lock;
    QList<Qt::HANDLE> threads;
    qsizetype count()
    {
        QMutexLocker locked(&lock);
        return threads.size();
    }
    bool anyOn(Qt::HANDLE thread)
    {
        QMutexLocker locked(&lock);
        return threads.contains(thread);
    }
};

// A table that knows where it was made and, when large, where it is freed.
struct TableProbe {
    QStringList names;
    Qt::HANDLE madeOn = nullptr;
    std::shared_ptr<FreedTables> freed;

    TableProbe() = default;
    TableProbe(TableProbe&&) = default;
    TableProbe& operator=(TableProbe&&) = default;
    ~TableProbe()
    {
        if (freed && names.size() > CatalogIndexNotifier::inlineEntries) {
            QMutexLocker locked(&freed->lock);
            freed->threads.append(QThread::currentThreadId());
        }
    }
};

QList<Product> probeCatalog(int n, const QString& prefix = QStringLiteral("Item"))
{
    QList<Product> out;
    out.reserve(n);
    for (int i = 0; i < n; ++i) {
        Product p;
        p.variantId = prefix + QString::number(i);
        p.name = prefix + u' ' + QString::number(i);
        out.append(p);
    }
    return out;
}

// A table over the probe, with every table it showed, by size.
struct ProbeTable {
    QObject context;
    std::shared_ptr<FreedTables> freed = std::make_shared<FreedTables>();
    QList<qsizetype> shown;
    CatalogTable<TableProbe> table{&context,
        [freed = freed](const QList<Product>& catalog) {
            TableProbe t;
            for (const Product& p : catalog) {
                t.names.append(p.name);
            }
            t.madeOn = QThread::currentThreadId();
            t.freed = freed;
            return t;
        },
        [this] { shown.append(table.table().names.size()); }};
};

} // namespace

class CatalogTableTest : public QObject {
    Q_OBJECT

private slots:
    // Up to the shared index's limit a table is made at once on the screen's
    // thread; past it on the bulk pool, the table before it shown meanwhile.
    void madeAtOnceOrOnTheBulkPool_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("atOnce");
        QTest::newRow("none") << 0 << true;
        QTest::newRow("at the limit") << int(CatalogIndexNotifier::inlineEntries) << true;
        QTest::newRow("past it") << int(CatalogIndexNotifier::inlineEntries) + 1 << false;
    }
    void madeAtOnceOrOnTheBulkPool()
    {
        QFETCH(int, size);
        QFETCH(bool, atOnce);
        ProbeTable probe;
        QVERIFY(probe.table.table().names.isEmpty());
        test::HeldPool held;
        QVERIFY(held.held());
        probe.table.setProducts(probeCatalog(size));
        if (atOnce) {
            QCOMPARE(probe.shown, QList<qsizetype>{size});
            QCOMPARE(probe.table.table().madeOn, QThread::currentThreadId());
            return;
        }
        QCoreApplication::processEvents();
        QVERIFY(probe.shown.isEmpty());
        QVERIFY(probe.table.table().names.isEmpty());
        held.release();
        POS_TRY_COMPARE(probe.shown, QList<qsizetype>{size});
        QCOMPARE(probe.table.table().names.value(size - 1), QStringLiteral("Item %1").arg(size - 1));
        QVERIFY(probe.table.table().madeOn != QThread::currentThreadId());
    }

    // Of catalogs that come while one is made only the newest is shown; a
    // small one overtakes a large one under way. Large tables overtaken or
    // replaced are freed off the screen's thread.
    void theNewestCatalogWins()
    {
        const int large = int(CatalogIndexNotifier::inlineEntries) + 1;
        ProbeTable probe;
        {
            test::HeldPool held;
            QVERIFY(held.held());
            probe.table.setProducts(probeCatalog(large));
            probe.table.setProducts(probeCatalog(large + 1));
            QCoreApplication::processEvents();
            QVERIFY(probe.shown.isEmpty());
        }
        POS_TRY_COMPARE(probe.shown, QList<qsizetype>{large + 1});
        POS_TRY_COMPARE(probe.freed->count(), 1);

        {
            test::HeldPool held;
            QVERIFY(held.held());
            probe.table.setProducts(probeCatalog(large + 2));
            probe.table.setProducts(probeCatalog(3, QStringLiteral("Small")));
            QCOMPARE(probe.shown, (QList<qsizetype>{large + 1, 3}));
        }
        // The next large one is made once the one overtaken has been dropped.
        probe.table.setProducts(probeCatalog(large + 3));
        POS_TRY_COMPARE(probe.shown, (QList<qsizetype>{large + 1, 3, large + 3}));
        QCOMPARE(probe.table.table().names.first(), QStringLiteral("Item 0"));
        // The two overtaken and the one the small one replaced.
        POS_TRY_COMPARE(probe.freed->count(), 3);
        QVERIFY(!probe.freed->anyOn(QThread::currentThreadId()));
    }
};

POS_TEST_GUILESS_MAIN(CatalogTableTest)
#include "catalog_table_test.moc"
