// Inserts 10,000 rows in one transaction through the SQL layer and the same
// statements on a raw SQLCipher handle, and prints both times and the ratio.

#include "bench_db.h"
#include "bench_support.h"
#include "core/db/app_db.h"
#include "core/db/schema.h"
#include "core/storage/memory_secret_backend.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

using namespace pos;
using pos::bench::wait;
using pos::bench::waitVoid;

namespace {

// Each timing function builds its own encrypted file with the till's tables, does its untimed
// opening work, then times one transaction of kRows inserts into sale_items. main runs the two in
// turn for several rounds, each in new folders, and compares the fastest run of each. The
// comparison holds only while both sides write the same values, so a change to the row in one must
// be made in the other.
constexpr int kRows = 10000;

// Builds row i from its index alone, so every run writes the same data. Ten rows in a row share a
// sale and the variants repeat after 500: row 1234 is sale-123, variant-234, quantity 2.
SaleItemsCompanion line(int i)
{
    return SaleItemsCompanion()
        .set(&SaleItemRow::saleId, QStringLiteral("sale-%1").arg(i / 10))
        .set(&SaleItemRow::variantId, QStringLiteral("variant-%1").arg(i % 500))
        .set(&SaleItemRow::sku, QStringLiteral("SKU%1").arg(i % 500))
        .set(&SaleItemRow::name, QStringLiteral("Item %1").arg(i % 500))
        .set(&SaleItemRow::quantity, qint64(1 + i % 3))
        .set(&SaleItemRow::unitPriceMinor, qint64(4999))
        .set(&SaleItemRow::discountMinor, qint64(0))
        .set(&SaleItemRow::taxRateBps, qint64(1800))
        .set(&SaleItemRow::taxMinor, qint64(763))
        .set(&SaleItemRow::lineTotalMinor, qint64(4999));
}

double layerMillis(const QString& folder)
{
    auto db = bench::openBenchDb(folder);
    // A small job awaited first, so that opening the database is over before the timed job starts.
    const auto open = [](Connection& c) { return c.userVersion(); };
    wait(db->run(open));
    const auto insertAll = [](Connection& c) {
        // The clock runs inside the job, so handing the job over and waiting for its result are
        // not counted; the end of the transaction is.
        QElapsedTimer t;
        t.start();
        c.transaction([&] {
            for (int i = 0; i < kRows; ++i) {
                c.insert(line(i));
            }
        });
        return double(t.nsecsElapsed()) / 1e6;
    };
    return wait(db->run(insertAll));
}

double rawMillis(const QString& path)
{
    // The key and secure_delete belong to a connection, not to the file, so this text runs on both
    // handles below, before anything reads the file.
    const QString keying = QStringLiteral("PRAGMA key = '%1'; PRAGMA secure_delete = ON;").arg(QLatin1String(bench::kDbKey));
    {
        // The same tables and indexes as the till's file, so both sides
        // maintain the same structures.
        auto schema = Connection::open(path);
        schema->exec(keying);
        Schema::create(*schema);
    }
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_exec(db, keying.toUtf8().constData(), nullptr, nullptr, nullptr);
    // The first read derives the key; the layer's side did that while opening.
    sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    QElapsedTimer t;
    t.start();
    // Without an open transaction SQLite would commit after each insert, and the commits would
    // outweigh the inserts.
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
        "INSERT INTO \"sale_items\" (\"sale_id\", \"variant_id\", \"sku\", \"name\", \"quantity\", \"unit_price_minor\", "
        "\"discount_minor\", \"tax_rate_bps\", \"tax_minor\", \"line_total_minor\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        -1, &st, nullptr);
    for (int i = 0; i < kRows; ++i) {
        // The strings are formatted inside the timed loop because the layer's side also builds its
        // rows while its clock runs.
        const QByteArray sale = QStringLiteral("sale-%1").arg(i / 10).toUtf8();
        const QByteArray variant = QStringLiteral("variant-%1").arg(i % 500).toUtf8();
        const QByteArray sku = QStringLiteral("SKU%1").arg(i % 500).toUtf8();
        const QByteArray name = QStringLiteral("Item %1").arg(i % 500).toUtf8();
        sqlite3_bind_text(st, 1, sale.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, variant.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, sku.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 4, name.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(st, 5, 1 + i % 3);
        sqlite3_bind_int64(st, 6, 4999);
        sqlite3_bind_int64(st, 7, 0);
        sqlite3_bind_int64(st, 8, 1800);
        sqlite3_bind_int64(st, 9, 763);
        sqlite3_bind_int64(st, 10, 4999);
        sqlite3_step(st);
        // A stepped statement must be reset before it takes new bindings; the next pass then
        // overwrites all ten.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    // Read after COMMIT, so writing the transaction out counts, and before the close, which does
    // not.
    const double ms = double(t.nsecsElapsed()) / 1e6;
    sqlite3_close(db);
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = 5;
    // Higher than any real time, so the first round always replaces it.
    double layerBest = 1e18, rawBest = 1e18;
    for (int r = 0; r < rounds; ++r) {
        QTemporaryDir a, b;
        layerBest = std::min(layerBest, layerMillis(a.path()));
        rawBest = std::min(rawBest, rawMillis(b.filePath(QStringLiteral("raw.sqlite"))));
    }
    std::printf("insert %d rows in one transaction (best of %d)\n", kRows, rounds);
    std::printf(
        "  layer: %8.2f ms\n  raw:   %8.2f ms\n  ratio: %8.2fx (target <= 1.30x)\n", layerBest, rawBest, layerBest / rawBest);
    return 0;
}
