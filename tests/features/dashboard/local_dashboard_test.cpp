#include "core/db/app_db.h"
#include "core/storage/memory_secret_backend.h"
#include "core/storage/secure_store.h"
#include "features/dashboard/catalog_figures.h"
#include "features/dashboard/local_dashboard.h"
#include "features/sales/local_sales.h"

#include <sqlite3.h>

#include <QSet>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "features/dashboard/sales_seed.h"
#include "support/db_support.h"
#include "support/test_main.h"

using namespace pos;
using pos::test::SeedSale;

namespace {

// The same pseudo-random sales on every run.
class SeedRandom {
public:
    explicit SeedRandom(quint64 seed) : m_state(seed) { }
    qint64 below(qint64 n)
    {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return qint64((m_state >> 33) % quint64(n));
    }

private:
    quint64 m_state;
};

// A year of a till's sales around `now` meant to catch every way the summed
// route could part from adding each sale: sales a second either side of day,
// week and month starts (the oldest counted day among them), a few dated
// after today, refused, waiting and uploaded ones, split payments and two
// slips of one method, repeated, empty and missing phones, blank names, and
// lines of many products. Each sale has its own second, and line totals are
// spread wide, so the newest bills and the best sellers have no ties.
QList<SeedSale> yearOfSales(const QDateTime& now, int busyRecent)
{
    SeedRandom random(20260115);
    const QDate today = now.date();
    QSet<qint64> taken;
    QList<QDateTime> times;
    const auto add = [&](QDateTime t) {
        while (taken.contains(t.toSecsSinceEpoch())) {
            t = t.addSecs(1);
        }
        taken.insert(t.toSecsSinceEpoch());
        times.append(t);
    };
    const auto aroundStart = [&](QDate day) {
        add(day.startOfDay());
        add(day.startOfDay().addSecs(-1));
    };
    const QDate oldest = DashboardData::monthStart(today, 11);
    for (QDate day = oldest.addDays(-3); day <= today.addDays(1); day = day.addDays(1)) {
        if (day >= today.addDays(-35) || day.day() == 1 || day.dayOfWeek() == 1) {
            aroundStart(day);
        }
    }
    aroundStart(today.addDays(10));
    // Days, not seconds, spread these over a year; the second within the
    // day is free.
    const int days = int(oldest.addDays(-40).daysTo(today));
    for (int i = 0; i < 420; ++i) {
        const QDate day = today.addDays(-random.below(days + 1));
        add(day.startOfDay().addSecs(random.below(20 * 3600)));
    }
    for (int i = 0; i < busyRecent; ++i) {
        add(today.addDays(-1).startOfDay().addSecs(random.below(36 * 3600)));
    }

    const QStringList statuses{"sent", "sent", "sent", "pending", "rejected"};
    const QList<std::optional<QString>> names{std::nullopt, QString("  "), QString("Ravi"), QString(" Meena ")};
    const QList<std::optional<QString>> phones{
        std::nullopt, QString(), QString("9876543210"), QString("9000000001"), QString("9000000002")};
    QList<SeedSale> sales;
    for (qsizetype i = 0; i < times.size(); ++i) {
        SeedSale s;
        s.invoice = QStringLiteral("INV-%1").arg(i);
        s.at = times[i];
        s.outboxStatus = statuses[random.below(statuses.size())];
        s.uploaded = s.outboxStatus == QLatin1String("sent");
        s.customerName = names[random.below(names.size())];
        s.customerPhone = phones[random.below(phones.size())];
        const int lines = int(random.below(4));
        for (int l = 0; l < lines; ++l) {
            const qint64 v = random.below(40);
            s.lines.append({QStringLiteral("v%1").arg(v, 2, 10, QLatin1Char('0')), QStringLiteral("Item %1").arg(v),
                1 + random.below(5), 100 + random.below(99900)});
        }
        s.totalMinor = 100 + random.below(500000);
        switch (random.below(6)) {
        case 0:
            break; // unpaid
        case 1:
            s.payments = {{"cash", s.totalMinor}};
            break;
        case 2:
            s.payments = {{"card", s.totalMinor / 2}, {"card", s.totalMinor - s.totalMinor / 2}};
            break;
        case 3:
            s.payments = {{"cash", 100}, {"upi", s.totalMinor - 100}};
            break;
        case 4:
            s.payments = {{"on_account", s.totalMinor}};
            break;
        default:
            s.payments = {{"upi", s.totalMinor}};
        }
        sales.append(s);
    }
    return sales;
}

// The payment methods in a fixed order: the merge keeps the order it reads
// sales in, which the database does not promise.
QList<PaymentShare> byMethod(QList<PaymentShare> shares)
{
    std::sort(shares.begin(), shares.end(), [](const PaymentShare& a, const PaymentShare& b) { return a.method < b.method; });
    return shares;
}

bool hasTie(const QList<DashTopProduct>& products)
{
    for (qsizetype i = 1; i < products.size(); ++i) {
        if (products[i].quantity == products[i - 1].quantity && products[i].salesMinor == products[i - 1].salesMinor) {
            return true;
        }
    }
    return false;
}

// Sets the zone local times are read in, for this scope.
class LocalZone {
public:
    explicit LocalZone(const QByteArray& zone) : m_old(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~LocalZone()
    {
        qputenv("TZ", m_old);
        tzset();
    }
    LocalZone(const LocalZone&) = delete;
    LocalZone& operator=(const LocalZone&) = delete;

private:
    QByteArray m_old;
};

// The tables the stored-sales read touches, bare, on a plain file: two
// connections to one file in WAL mode, as the till's writer and reader are.
void localSalesTables(Connection& c)
{
    c.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
    c.exec(QStringLiteral("CREATE TABLE sync_outbox (id INTEGER PRIMARY KEY, status TEXT NOT NULL)"));
    c.exec(QStringLiteral("CREATE TABLE sales (id TEXT PRIMARY KEY, invoice_number TEXT, created_at INTEGER, "
                          "total_minor INTEGER, customer_name TEXT, customer_phone TEXT, outbox_id INTEGER)"));
    c.exec(QStringLiteral("CREATE TABLE sale_items (id INTEGER PRIMARY KEY, sale_id TEXT, variant_id TEXT, name TEXT, "
                          "quantity INTEGER, line_total_minor INTEGER)"));
    c.exec(QStringLiteral("CREATE INDEX sale_items_sale ON sale_items (sale_id)"));
    c.exec(QStringLiteral("CREATE TABLE sale_payments (id INTEGER PRIMARY KEY, sale_id TEXT, method TEXT, amount_minor INTEGER)"));
    c.exec(QStringLiteral("CREATE INDEX sale_payments_sale ON sale_payments (sale_id)"));
}

// Marks every waiting upload sent from the other connection, once, in the
// middle of the reader's first statement.
struct UploadMidRead {
    Connection* writer = nullptr;
    int steps = 0;
    bool done = false;
};

int uploadMidRead(void* context)
{
    auto* at = static_cast<UploadMidRead*>(context);
    if (!at->done && ++at->steps == 300) {
        at->done = true;
        at->writer->exec(QStringLiteral("UPDATE sync_outbox SET status = 'sent'"));
    }
    return 0;
}

} // namespace

class LocalDashboardTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qputenv("TZ", "Asia/Kolkata");
        tzset();
    }

    // The summed route gives what adding every stored sale gives.
    void sameFiguresAsAddingEverySale_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("busyRecent");
        const QDateTime jan15(QDate(2026, 1, 15), QTime(13, 0));
        QTest::newRow("busy days") << QByteArray("Asia/Kolkata") << jan15 << 40;
        // Fewer sales in two days than bills listed: older ones fill up.
        QTest::newRow("quiet days") << QByteArray("Asia/Kolkata") << jan15 << 0;
        QTest::newRow("clocks went forward and back")
            << QByteArray("Europe/London") << QDateTime(QDate(2026, 3, 31), QTime(10, 0)) << 12;
        // 8 March 2026 starts at 01:00 there.
        QTest::newRow("a day without a midnight")
            << QByteArray("America/Havana") << QDateTime(QDate(2026, 3, 10), QTime(12, 0)) << 12;
        QTest::newRow("month end") << QByteArray("Asia/Kolkata") << QDateTime(QDate(2026, 3, 31), QTime(23, 59, 59)) << 12;
    }
    void sameFiguresAsAddingEverySale()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, now);
        QFETCH(int, busyRecent);
        const LocalZone local(zone);
        // The same wall time in this zone.
        now = QDateTime(now.date(), now.time());
        QTemporaryDir dir;
        const std::unique_ptr<AppDb> db
            = AppDb::encrypted(std::make_shared<SecureStore>(std::make_shared<MemorySecretBackend>()), dir.path());
        const QList<SeedSale> sales = yearOfSales(now, busyRecent);
        const auto write = [&sales](Connection& c) {
            for (const SeedSale& s : sales) {
                test::seedSaleIn(c, s);
            }
        };
        test::transactNow(*db, write);

        const auto both = [now](Connection& c) {
            const CatalogFigures catalog = CatalogFigures::readIn(c);
            const DashboardData added = DashboardData::empty(now, catalog.inventoryValueMinor, catalog.lowStockItems)
                                            .withSales(readLocalSalesIn(c, false, LocalDashboard::since(now)));
            return std::pair{added, LocalDashboard::readIn(c, now)};
        };
        const auto [added, summed] = test::runNow(*db, both);

        // The fixture reaches what it means to.
        QVERIFY(added.today.orders > 0);
        QVERIFY(added.yesterday.orders > 0);
        QVERIFY(added.monthly.first().salesMinor > 0);
        QVERIFY(added.weekly.first().salesMinor > 0);
        QVERIFY(added.daily.first().salesMinor > 0);
        QCOMPARE(added.recentBills.size(), DashboardData::recentBillCount);
        QCOMPARE(added.topProducts.size(), DashboardData::topProductCount);
        QVERIFY(!hasTie(added.topProducts));

        QCOMPARE(summed.fromServer, added.fromServer);
        QCOMPARE(summed.date, added.date);
        QCOMPARE(summed.today, added.today);
        QCOMPARE(summed.yesterday, added.yesterday);
        QCOMPARE(summed.inventoryValueMinor, added.inventoryValueMinor);
        QCOMPARE(summed.lowStockItems, added.lowStockItems);
        QCOMPARE(summed.pendingReturns, added.pendingReturns);
        QCOMPARE(summed.daily, added.daily);
        QCOMPARE(summed.weekly, added.weekly);
        QCOMPARE(summed.monthly, added.monthly);
        QCOMPARE(byMethod(summed.todayPayments), byMethod(added.todayPayments));
        QCOMPARE(summed.recentBills, added.recentBills);
        QCOMPARE(summed.topProducts, added.topProducts);
        QCOMPARE(summed.topProductsDays, added.topProductsDays);
    }

    // The sales, their lines and their payments are read in one snapshot:
    // an upload marked sent between the reads leaves no sale without lines.
    void storedSalesReadInOneSnapshot()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("snapshot.db"));
        const std::unique_ptr<Connection> writer = Connection::open(path);
        localSalesTables(*writer);
        const QDateTime at(QDate(2026, 1, 15), QTime(10, 0));
        for (int i = 0; i < 60; ++i) {
            writer->execute(QStringLiteral("INSERT INTO sync_outbox (id, status) VALUES (?, 'pending')"), {qint64(i + 1)});
            const QString id = QStringLiteral("s%1").arg(i);
            writer->execute(QStringLiteral("INSERT INTO sales VALUES (?, ?, ?, 500, NULL, NULL, ?)"),
                {id, QStringLiteral("INV-%1").arg(i), at.addSecs(i), qint64(i + 1)});
            writer->execute(
                QStringLiteral("INSERT INTO sale_items (sale_id, variant_id, name, quantity, line_total_minor) "
                               "VALUES (?, 'v1', 'Tea', 2, 500)"),
                {id});
            writer->execute(
                QStringLiteral("INSERT INTO sale_payments (sale_id, method, amount_minor) VALUES (?, 'cash', 500)"), {id});
        }
        const std::unique_ptr<Connection> reader = Connection::open(path);
        UploadMidRead upload{writer.get()};
        sqlite3_progress_handler(reader->handle(), 1, uploadMidRead, &upload);
        const QList<LocalSale> sales = readLocalSalesIn(*reader, true, std::nullopt);
        sqlite3_progress_handler(reader->handle(), 0, nullptr, nullptr);
        QVERIFY(upload.done);
        QCOMPARE(sales.size(), 60);
        for (const LocalSale& s : sales) {
            QCOMPARE(s.lines.size(), 1);
            QCOMPARE(s.itemCount, 2);
            QCOMPARE(s.payments.size(), 1);
        }
    }

    // A best seller is named as in the newest sale that sold it, not as in
    // the line stored last: a sale stored late may be an old one.
    void bestSellerNamedAsInTheNewestSale()
    {
        QTemporaryDir dir;
        const std::unique_ptr<AppDb> db
            = AppDb::encrypted(std::make_shared<SecureStore>(std::make_shared<MemorySecretBackend>()), dir.path());
        const QDateTime now(QDate(2026, 1, 15), QTime(13, 0));
        SeedSale newer;
        newer.invoice = QStringLiteral("INV-2");
        newer.at = now.addSecs(-3600);
        newer.lines = {{QStringLiteral("v1"), QStringLiteral("Tea 250g (new pack)"), 1, 100}};
        SeedSale older = newer;
        older.invoice = QStringLiteral("INV-1");
        older.at = now.addDays(-2);
        older.lines = {{QStringLiteral("v1"), QStringLiteral("Tea 250g"), 1, 100}};
        const auto write = [&newer, &older](Connection& c) {
            test::seedSaleIn(c, newer);
            test::seedSaleIn(c, older); // stored after, with the higher line id
        };
        test::transactNow(*db, write);
        const auto read = [now](Connection& c) { return LocalDashboard::readIn(c, now); };
        const DashboardData d = test::runNow(*db, read);
        QCOMPARE(d.topProducts.size(), 1);
        QCOMPARE(d.topProducts.first().name, QStringLiteral("Tea 250g (new pack)"));
        QCOMPARE(d.topProducts.first().quantity, 2);
    }

    void emptyTillHasEmptyFigures()
    {
        QTemporaryDir dir;
        const std::unique_ptr<AppDb> db
            = AppDb::encrypted(std::make_shared<SecureStore>(std::make_shared<MemorySecretBackend>()), dir.path());
        const QDateTime now(QDate(2026, 1, 15), QTime(13, 0));
        const auto read = [now](Connection& c) { return LocalDashboard::readIn(c, now); };
        QCOMPARE(test::runNow(*db, read), DashboardData::empty(now, 0, 0));
    }
};

POS_TEST_GUILESS_MAIN(LocalDashboardTest)
#include "local_dashboard_test.moc"
