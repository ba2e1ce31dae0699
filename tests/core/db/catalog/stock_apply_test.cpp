/*
 * Measures how far SQLite's memory use rises while 10,000 stored stock rows are changed in a
 * single transaction, then checks the rows themselves. Every run starts from a fresh encrypted
 * database in a temporary directory with a terminal saved, seeds the rows, applies new levels to
 * the same ids and reads them back. The same steps run with the full flag off and on.
 */
#include "core/db/app_db.h"
#include "core/storage/memory_secret_backend.h"

#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>

#include "support/db_support.h"
#include "support/fake_clock.h"
#include "support/test_main.h"

using namespace pos;
using pos::test::await;
using pos::test::runNow;

namespace {

const QDateTime kAppliedAt = QDateTime::fromSecsSinceEpoch(1767000000);

// Ids are zero-padded to six digits and quantities rise with the index, so two calls with the same
// count give the same ids. With a base of 100, row 7 is var_000007 with 107 available.
QList<StockLevel> levels(int count, qint64 available)
{
    QList<StockLevel> out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        StockLevel s;
        s.variantId = QStringLiteral("var_%1").arg(i, 6, 10, QLatin1Char('0'));
        s.available = available + i;
        s.updatedAt = kAppliedAt;
        out.append(s);
    }
    return out;
}

} // namespace

// Stock answers that touch every stored row, applied as the sync cycle
// applies them: inside its one transaction.
class StockApplyTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    test::FakeClock m_clock;
    std::unique_ptr<AppDb> m_db;

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        auto store = std::make_shared<SecureStore>(std::make_shared<MemorySecretBackend>());
        m_db = AppDb::encrypted(store, m_dir->path(), m_clock);
        TerminalInfo info;
        info.terminalId = QStringLiteral("t1");
        info.tenantId = QStringLiteral("ten");
        info.branchId = QStringLiteral("br");
        info.branchName = QStringLiteral("Main");
        await(m_db->saveTerminal(info, QStringLiteral("inst"), kAppliedAt, kAppliedAt));
    }
    // Closes the database before the next init() replaces the temporary directory under it.
    void cleanup() { m_db.reset(); }

    // A change answer listing every row kept one statement journal per row
    // in memory until the cycle's transaction ended: about 12 KB a row.
    void everyRowChangedKeepsNoJournalPerRow_data()
    {
        QTest::addColumn<bool>("full");
        QTest::newRow("change answer") << false;
        QTest::newRow("full answer") << true;
    }
    void everyRowChangedKeepsNoJournalPerRow()
    {
        QFETCH(bool, full);
        constexpr int kRows = 10000;
        // Seeds quantities from 1, so that the later answer, starting at 100, changes every row
        // instead of inserting it.
        await(m_db->applyStock(levels(kRows, 1), true, kAppliedAt));

        const QList<StockLevel> next = levels(kRows, 100);
        const QDateTime now = m_clock.now();
        sqlite3_int64 before = 0;
        sqlite3_int64 peak = 0;
        const auto apply = [&](Connection& c) {
            // The last argument 1 resets SQLite's high-water mark to current use, so peaks from
            // the seeding don't count. The old mark written to peak here is overwritten by the
            // second reading.
            sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &before, &peak, 1);
            CatalogStore::applyStockIn(c, next, full, kAppliedAt.addSecs(60), now);
            sqlite3_int64 current = 0;
            // Read before the callback returns, while the transaction is still open; the peak also
            // catches memory already released.
            sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &current, &peak, 0);
        };
        test::transactNow(*m_db, apply);

        const double grewMiB = double(peak - before) / (1024.0 * 1024.0);
        QVERIFY2(grewMiB < 16.0, qPrintable(QStringLiteral("the engine's memory grew by %1 MiB").arg(grewMiB)));
        const auto read = [](Connection& c) {
            return std::pair(c.scalar(QStringLiteral("SELECT COUNT(*) FROM stock_levels"))->toInteger(),
                c.scalar(QStringLiteral("SELECT available FROM stock_levels WHERE variant_id = 'var_000007'"))->toInteger());
        };
        // The count shows that no row was added or lost, and 107 (100 + 7) that the second
        // answer's values won over the seeded 8.
        QCOMPARE(runNow(*m_db, read), std::pair(qint64(kRows), qint64(107)));
    }
};

POS_TEST_GUILESS_MAIN(StockApplyTest)
#include "stock_apply_test.moc"
