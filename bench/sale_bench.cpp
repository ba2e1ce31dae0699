// Saving a sale on a till that already holds many: saveSale of a 10-line bill
// with two payments on a database of 200,000 earlier sales, through the async
// API (worker round trip included), against the same writes as one raw
// transaction on a second SQLCipher handle to the same file, interleaved so
// both see the same file. Then the upload queue with 100,000 sent and 500
// pending entries: pendingOutbox and the two count watches.
//
//   sale_bench [--sales N] [--saves N] [--sent N] [--pending N]
//
// The database stays as the layer opens it (write-ahead log, synchronous
// FULL), so every save includes its sync to disk.

#include "bench_db.h"
#include "bench_support.h"
#include "core/db/app_db.h"
#include "core/storage/memory_secret_backend.h"
#include "models/sale_payload.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QUuid>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>

using namespace pos;
using pos::bench::wait;
using pos::bench::waitVoid;

namespace {

// The one sale that every part of this benchmark writes, so the layer and the raw statements store
// the same content. The two payments add up to totalMinor: 200000 + 73000 = 273000. Customer name
// and phone have to stay set, because RawSaver::save dereferences both without a check.
NewSale bill()
{
    NewSale s;
    s.cashierId = QStringLiteral("cashier-7");
    s.cashierName = QStringLiteral("Asha");
    s.customerName = QStringLiteral("Ravi Kumar");
    s.customerPhone = QStringLiteral("+919845012345");
    for (int i = 0; i < 10; ++i) {
        // Quantities cycle through 1, 2, 3, while the amounts are the same on each line. The tax
        // is the part contained in the price at 500 basis points: 45900 * 500 / 10500 = 2185.7,
        // rounded to 2186.
        s.items.append(NewSaleItem{QStringLiteral("var-%1").arg(1000 + i * 37), QStringLiteral("SKU-%1").arg(1000 + i * 37),
            QStringLiteral("Basmati rice 5 kg pack %1").arg(i), 1 + i % 3, 45900, 0, 500, 2186, 45900});
    }
    s.payments = {NewPayment{QStringLiteral("cash"), 200000, std::nullopt},
        NewPayment{QStringLiteral("upi"), 73000, QStringLiteral("UPI-4412")}};
    s.subtotalMinor = 273000;
    s.taxMinor = 13000;
    s.totalMinor = 273000;
    return s;
}

std::unique_ptr<AppDb> openDb(const QString& folder) { return bench::openBenchDb(folder); }

// Writes the terminal's configuration row and blocks until that is done. Call it once on a fresh
// database and before a RawSaver is used: the raw statements read invoice_counter with LIMIT 1 and
// update it without a WHERE, so they count on a single row.
void pair(AppDb& db)
{
    const auto insert = [](Connection& c) {
        c.insert(TerminalConfigsCompanion()
                     .set(&TerminalConfig::terminalId, QStringLiteral("term-1"))
                     .set(&TerminalConfig::tenantId, QStringLiteral("tenant-1"))
                     .set(&TerminalConfig::branchId, QStringLiteral("branch-1"))
                     .set(&TerminalConfig::branchName, QStringLiteral("Indiranagar"))
                     .set(&TerminalConfig::pairedAt, QDateTime::currentDateTime())
                     .set(&TerminalConfig::installId, QStringLiteral("install-1"))
                     .set(&TerminalConfig::branchCode, QStringLiteral("BLR01"))
                     .set(&TerminalConfig::code, QStringLiteral("BLR01-T2")));
    };
    waitVoid(db.run(insert));
}

// Prints how SQLite would run a statement, by its own EXPLAIN QUERY PLAN. The statement itself is
// not executed, so an UPDATE passed here changes nothing.
void printPlan(AppDb& db, const QString& sql)
{
    const auto plan = [sql](Connection& c) {
        QStringList steps;
        // One dummy value per question mark; the count is taken from the raw text, so the SQL must
        // not hold a question mark inside a literal. The values have no bearing on the data, as
        // nothing is run.
        SqlParams params(std::count(sql.begin(), sql.end(), QLatin1Char('?')), SqlValue(QStringLiteral("x")));
        // The last column of each plan row is the readable description of the step.
        c.query(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, params,
            [&](const ResultRow& r) { steps << r.text(r.columnCount() - 1); });
        return steps.join(QStringLiteral("; "));
    };
    std::printf("    plan: %s\n", qPrintable(wait(db.run(plan))));
}

struct Stats {
    double median, p99;
};

// Takes its samples by value because it sorts them. The list must not be empty: size() - 1 is
// unsigned and would wrap around.
Stats stats(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    // Picks the nearest sample without interpolating. With 300 samples the 0.99 quantile is 0.99 *
    // 299 + 0.5 = 296.51, so index 296; with 30 samples it is index 29, which makes p99 the
    // slowest round.
    const auto at = [&](double q) { return ms[std::min(ms.size() - 1, size_t(q * double(ms.size() - 1) + 0.5))]; };
    return {at(0.5), at(0.99)};
}

// Goes through nanoseconds because elapsed() gives whole milliseconds, too coarse for calls that
// may take a fraction of one.
double millis(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

// The writes of one saveSale as plain prepared statements in one transaction.
class RawSaver {
public:
    // Needs a database that already exists with its schema, since the file is opened without the
    // create flag and the statements are prepared against its tables. Preparing them once here
    // keeps SQL parsing out of the times that save() reports.
    explicit RawSaver(const QString& path)
    {
        sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        // The key has to come before anything that reads the file. SQLCipher does not test it at
        // this point; a wrong key shows only when a later statement reads a page.
        exec(QStringLiteral("PRAGMA key = '%1';").arg(QLatin1String(bench::kDbKey)));
        // A setting of the connection, so this handle needs its own. SQLite then overwrites
        // deleted content with zeros, which is part of the cost of a write.
        exec(QStringLiteral("PRAGMA secure_delete = ON;"));
        m_counter = prepare("SELECT invoice_counter FROM terminal_config LIMIT 1");
        m_setCounter = prepare("UPDATE terminal_config SET invoice_counter = ?");
        m_sale = prepare(
            "INSERT INTO sales (id, invoice_number, created_at, cashier_id, cashier_name, customer_name, customer_phone, notes, "
            "prices_include_tax, subtotal_minor, discount_minor, tax_minor, total_minor) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)");
        m_item = prepare(
            "INSERT INTO sale_items (sale_id, variant_id, sku, name, quantity, unit_price_minor, discount_minor, tax_rate_bps, "
            "tax_minor, line_total_minor) VALUES (?,?,?,?,?,?,?,?,?,?)");
        m_payment = prepare("INSERT INTO sale_payments (sale_id, method, amount_minor, reference) VALUES (?,?,?,?)");
        m_entry = prepare("INSERT INTO sync_outbox (type, payload_json, created_at) VALUES ('sale', ?, ?)");
        m_link = prepare("UPDATE sales SET outbox_id = ? WHERE id = ?");
    }
    ~RawSaver()
    {
        // Statements go before the connection: sqlite3_close refuses with SQLITE_BUSY while one is
        // still unfinalized and would leave the handle open.
        for (auto* st : {m_counter, m_setCounter, m_sale, m_item, m_payment, m_entry, m_link}) {
            sqlite3_finalize(st);
        }
        sqlite3_close(m_db);
    }

    // Values are made before the clock starts; only the writes are timed.
    double save(const NewSale& s, const QByteArray& id, const QByteArray& number, const QByteArray& payload, qint64 at)
    {
        QElapsedTimer t;
        t.start();
        // IMMEDIATE takes the write lock at the start, so no other writer can change the counter
        // between the read and the update below. There is no rollback path, because a failed write
        // ends the process through qFatal.
        exec(QStringLiteral("BEGIN IMMEDIATE"));
        // Not run through step(), which accepts only SQLITE_DONE, while a SELECT that finds its
        // row answers SQLITE_ROW.
        sqlite3_step(m_counter);
        const qint64 counter = sqlite3_column_int64(m_counter, 0);
        // The column is read before this reset, which ends the row's validity. Without the reset
        // the SELECT would stay active and keep its read open past the COMMIT.
        sqlite3_reset(m_counter);
        sqlite3_bind_int64(m_setCounter, 1, counter + 1);
        step(m_setCounter);
        // SQLITE_STATIC makes SQLite keep the pointer instead of copying the text, so these byte
        // arrays are named locals that outlive the step. Binding a temporary's constData() would
        // leave a dangling pointer.
        const QByteArray cashierId = s.cashierId.toUtf8(), cashierName = s.cashierName.toUtf8();
        const QByteArray customer = s.customerName->toUtf8(), phone = s.customerPhone->toUtf8();
        sqlite3_bind_text(m_sale, 1, id.constData(), int(id.size()), SQLITE_STATIC);
        sqlite3_bind_text(m_sale, 2, number.constData(), int(number.size()), SQLITE_STATIC);
        sqlite3_bind_int64(m_sale, 3, at);
        sqlite3_bind_text(m_sale, 4, cashierId.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(m_sale, 5, cashierName.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(m_sale, 6, customer.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(m_sale, 7, phone.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_null(m_sale, 8);
        sqlite3_bind_int64(m_sale, 9, s.pricesIncludeTax ? 1 : 0);
        sqlite3_bind_int64(m_sale, 10, s.subtotalMinor);
        sqlite3_bind_int64(m_sale, 11, s.discountMinor);
        sqlite3_bind_int64(m_sale, 12, s.taxMinor);
        sqlite3_bind_int64(m_sale, 13, s.totalMinor);
        step(m_sale);
        for (const NewSaleItem& item : s.items) {
            // These live for one pass of the loop, which is enough: the row is stepped before they
            // go, and the next pass binds all ten parameters anew.
            const QByteArray variant = item.variantId.toUtf8(), sku = item.sku.toUtf8(), name = item.name.toUtf8();
            sqlite3_bind_text(m_item, 1, id.constData(), int(id.size()), SQLITE_STATIC);
            sqlite3_bind_text(m_item, 2, variant.constData(), -1, SQLITE_STATIC);
            sqlite3_bind_text(m_item, 3, sku.constData(), -1, SQLITE_STATIC);
            sqlite3_bind_text(m_item, 4, name.constData(), -1, SQLITE_STATIC);
            sqlite3_bind_int64(m_item, 5, item.quantity);
            sqlite3_bind_int64(m_item, 6, item.unitPriceMinor);
            sqlite3_bind_int64(m_item, 7, item.discountMinor);
            sqlite3_bind_int64(m_item, 8, item.taxRateBps);
            sqlite3_bind_int64(m_item, 9, item.taxMinor);
            sqlite3_bind_int64(m_item, 10, item.lineTotalMinor);
            step(m_item);
        }
        for (const NewPayment& p : s.payments) {
            const QByteArray method = p.method.toUtf8();
            const QByteArray ref = p.reference.value_or(QString()).toUtf8();
            sqlite3_bind_text(m_payment, 1, id.constData(), int(id.size()), SQLITE_STATIC);
            sqlite3_bind_text(m_payment, 2, method.constData(), -1, SQLITE_STATIC);
            sqlite3_bind_int64(m_payment, 3, p.amountMinor);
            if (p.reference) {
                sqlite3_bind_text(m_payment, 4, ref.constData(), -1, SQLITE_STATIC);
            } else {
                // sqlite3_reset keeps bindings, so the null has to be set explicitly. bill() lists
                // cash before UPI; without this line the cash row of the next save would still
                // point at the UPI reference, whose bytes are gone by then.
                sqlite3_bind_null(m_payment, 4);
            }
            step(m_payment);
        }
        sqlite3_bind_text(m_entry, 1, payload.constData(), int(payload.size()), SQLITE_STATIC);
        sqlite3_bind_int64(m_entry, 2, at);
        step(m_entry);
        // The row id is that of the outbox entry inserted just above, so no other insert may come
        // between. The sale was written first without its outbox_id and is linked here, once the
        // id is known.
        sqlite3_bind_int64(m_link, 1, sqlite3_last_insert_rowid(m_db));
        sqlite3_bind_text(m_link, 2, id.constData(), int(id.size()), SQLITE_STATIC);
        step(m_link);
        exec(QStringLiteral("COMMIT"));
        // Read after COMMIT, so the cost of committing is part of the figure.
        return millis(t);
    }

private:
    sqlite3_stmt* prepare(const char* sql)
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr) != SQLITE_OK) {
            qFatal("prepare failed: %s", sqlite3_errmsg(m_db));
        }
        return st;
    }
    // For statements that return no rows. The reset makes the statement ready for new bindings,
    // since sqlite3_bind fails on one that has been stepped and not reset.
    void step(sqlite3_stmt* st)
    {
        if (sqlite3_step(st) != SQLITE_DONE) {
            qFatal("raw write failed: %s", sqlite3_errmsg(m_db));
        }
        sqlite3_reset(st);
    }
    void exec(const QString& sql)
    {
        if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            qFatal("raw statement failed: %s", sqlite3_errmsg(m_db));
        }
    }

    sqlite3* m_db = nullptr;
    // Left without initial values: the constructor assigns each one, and a failed prepare ends the
    // process, so the destructor does not meet an unset pointer.
    sqlite3_stmt *m_counter, *m_setCounter, *m_sale, *m_item, *m_payment, *m_entry, *m_link;
};

// Fills a fresh database, marks most of it as uploaded, then alternates one saveSale with one raw
// save and compares the two distributions. The single timings at the end run on the same file,
// which by then holds the sales of both sides.
void benchSaveSale(int earlier, int saves)
{
    QTemporaryDir dir;
    auto db = openDb(dir.path());
    pair(*db);
    const NewSale sale = bill();

    QElapsedTimer fillTimer;
    fillTimer.start();
    // At 45 s apart the default 200,000 sales span about 104 days and end some 16 days ago. Above
    // 230,400 sales the dates would run into the future.
    const QDateTime start = QDateTime::currentDateTime().addDays(-120);
    constexpr int kBatch = 5000;
    for (int done = 0; done < earlier; done += kBatch) {
        // The last batch takes what is left: 12,000 sales make batches of 5000, 5000 and 2000. One
        // transaction per batch avoids a commit for each sale.
        const int n = std::min(kBatch, earlier - done);
        const auto fill = [&, done, n](Connection& c) {
            c.transaction([&] {
                for (int i = 0; i < n; ++i) {
                    // Spread over past days.
                    SalesStore::saveSaleIn(c, sale, start.addSecs(qint64(done + i) * 45));
                }
            });
        };
        waitVoid(db->run(fill));
    }
    // All but the last 500 were uploaded long ago.
    const auto upload = [earlier](Connection& c) {
        // The cut-off relies on a fresh table whose entry ids count up from 1. With 200,000 sales,
        // ids up to 199,500 become sent and the last 500 stay pending; with 500 sales or fewer
        // none is marked.
        const qint64 at = QDateTime::currentSecsSinceEpoch() - 3600;
        c.execute(
            QStringLiteral("UPDATE sync_outbox SET status = 'sent', sent_at = ? WHERE id <= ?"), {at, qint64(earlier - 500)});
        c.execute(QStringLiteral("UPDATE sales SET uploaded_at = ? WHERE outbox_id <= ?"), {at, qint64(earlier - 500)});
    };
    waitVoid(db->transaction(upload));
    std::printf("filled %d earlier sales (10 lines, 2 payments each) in %.1f s\n", earlier, millis(fillTimer) / 1000);

    // Opened only after the fill, while the layer's own handle stays open on the same file.
    RawSaver raw(db->path());
    std::vector<double> layer, rawTimes;
    for (int i = 0; i < saves; ++i) {
        QElapsedTimer t;
        t.start();
        // Blocking until the save is done keeps the two handles from competing for the write lock.
        // The raw one sets no busy timeout, and its exec() ends the process if BEGIN IMMEDIATE
        // fails.
        wait(db->saveSale(sale));
        layer.push_back(millis(t));

        // The raw writes take numbers far above the layer's so both run side by side.
        const QByteArray id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUtf8();
        const QString number = QStringLiteral("RAW/%1").arg(i);
        const QDateTime now = QDateTime::currentDateTime();
        const QByteArray payload = SalePayload::forSale(
            QString::fromLatin1(id), number, QStringLiteral("term-1"), QStringLiteral("branch-1"), now, sale)
                                       .toUtf8();
        rawTimes.push_back(raw.save(sale, id, number.toUtf8(), payload, now.toSecsSinceEpoch()));
    }
    const Stats a = stats(layer), b = stats(rawTimes);
    std::printf("saveSale, 10 lines + 2 payments, %d saves on %d earlier sales\n", saves, earlier);
    std::printf("  saveSale: median %7.3f ms   p99 %7.3f ms\n", a.median, a.p99);
    std::printf("  raw:      median %7.3f ms   p99 %7.3f ms\n", b.median, b.p99);
    // Layer time divided by raw time, so 1.20x means that saveSale took a fifth longer. The target
    // is only printed and does not affect the exit status.
    std::printf("  ratio:    median %7.2fx     p99 %7.2fx   (target <= 1.50x)\n", a.median / b.median, a.p99 / b.p99);

    // Other reads and writes on the same file, once each, for reference.
    std::printf("on the same file, once each:\n");
    QElapsedTimer t;
    t.start();
    const auto batch = wait(db->pendingOutbox());
    std::printf("  %-26s %9.3f ms\n", "pendingOutbox", millis(t));
    QList<qint64> ids;
    // The ids just fetched are what markSent is timed on, so its figure depends on the size of
    // that batch.
    for (const auto& e : batch) {
        ids << e.id;
    }
    t.restart();
    waitVoid(db->markSent(ids));
    std::printf("  %-26s %9.3f ms\n", "markSent of 50", millis(t));
    t.restart();
    const auto latest = wait(db->latestInvoiceNumber());
    std::printf("  %-26s %9.3f ms\n", "latestInvoiceNumber", millis(t));
    t.restart();
    // The number comes from the query above and is dereferenced unchecked, which needs at least
    // one sale in the database.
    wait(db->savedSaleByInvoice(*latest));
    std::printf("  %-26s %9.3f ms\n", "savedSaleByInvoice", millis(t));
    t.restart();
    auto log = db->watchSyncLog();
    if (!log->hasValue()) {
        QEventLoop loop;
        QObject::connect(log.get(), &QueryWatchBase::updated, &loop, &QEventLoop::quit);
        loop.exec();
    }
    std::printf("  %-26s %9.3f ms\n", "watchSyncLog first value", millis(t));
}

// Times a watch from its creation to its first value. The watch is a local, so each call starts a
// new one instead of timing an update of an existing one. The pointer names a member of
// OutboxStore, which AppDb must keep as an accessible base for this to compile.
template <class T>
double firstValueMillis(std::unique_ptr<QueryWatch<T>> (OutboxStore::*make)(), AppDb& db)
{
    QElapsedTimer t;
    t.start();
    auto watch = (db.*make)();
    // The event loop is entered only while no value is there. Its sole way out is the updated
    // signal, so waiting after the first value had already arrived could block until some later
    // change.
    if (!watch->hasValue()) {
        QEventLoop loop;
        QObject::connect(watch.get(), &QueryWatchBase::updated, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return millis(t);
}

// Builds a queue in a database of its own and times the calls round by round. No round marks
// anything as sent, so each one meets the same number of pending entries.
void benchQueue(int sent, int pending, int rounds)
{
    QTemporaryDir dir;
    auto db = openDb(dir.path());
    pair(*db);
    const NewSale sale = bill();
    // Sent entries of the last 90 days keep their full payloads.
    const auto fill = [&](Connection& c) {
        c.transaction([&] {
            const QDateTime now = QDateTime::currentDateTime();
            for (int i = 0; i < sent + pending; ++i) {
                // Entries lie one minute apart, the newest a minute old. The default 100,500 reach
                // back about 70 days, within the 90 days named above; more than 129,600 would go
                // past them.
                const QDateTime at = now.addSecs(-qint64(sent + pending - i) * 60);
                const QString payload = SalePayload::forSale(QUuid::createUuid().toString(QUuid::WithoutBraces),
                    QStringLiteral("BLR01-T2/%1").arg(i), QStringLiteral("term-1"), QStringLiteral("branch-1"), at, sale);
                SyncOutboxCompanion entry = SyncOutboxCompanion()
                                                .set(&OutboxEntry::type, QStringLiteral("sale"))
                                                .set(&OutboxEntry::payloadJson, payload)
                                                .set(&OutboxEntry::createdAt, at);
                // Sent entries come first and so get the lower ids. The rest leave status unset
                // and take the column's default, which the check in the rounds below expects
                // pendingOutbox to pick up.
                if (i < sent) {
                    entry.set(&OutboxEntry::status, QStringLiteral("sent")).set(&OutboxEntry::sentAt, at.addSecs(30));
                }
                c.insert(entry);
            }
        });
    };
    waitVoid(db->run(fill));

    std::vector<double> pendingTimes, pendingCount, rejectedCount, scrub;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        const auto batch = wait(db->pendingOutbox());
        pendingTimes.push_back(millis(t));
        // A full batch is 50 entries, so fewer than 50 pending ones on the command line end the
        // run here. The check also stops an empty or short read from passing as a fast one.
        if (batch.size() != 50) {
            qFatal("pendingOutbox gave %d entries", int(batch.size()));
        }
        pendingCount.push_back(firstValueMillis(&OutboxStore::watchPendingCount, *db));
        rejectedCount.push_back(firstValueMillis(&OutboxStore::watchRejectedCount, *db));
        t.restart();
        wait(db->scrubOldPayloads());
        scrub.push_back(millis(t));
    }
    std::printf("upload queue with %d sent and %d pending entries, %s, %d rounds (async, worker round trip included)\n", sent,
        pending, "with the schema's indexes", rounds);
    const auto line = [](const char* name, const std::vector<double>& ms) {
        const Stats s = stats(ms);
        std::printf("  %-22s median %7.3f ms   p99 %7.3f ms   (target < 5 ms)\n", name, s.median, s.p99);
    };
    line("pendingOutbox", pendingTimes);
    line("watchPendingCount", pendingCount);
    line("watchRejectedCount", rejectedCount);
    const Stats s = stats(scrub);
    std::printf(
        "  %-22s median %7.3f ms   p99 %7.3f ms   (for reference: runs every sync cycle)\n", "scrubOldPayloads", s.median, s.p99);
    QElapsedTimer t;
    t.start();
    const QueueReport report = wait(db->queueReport());
    std::printf("  %-22s %9.3f ms once (unsent %lld)\n", "queueReport", millis(t), report.unsent);
    // The SQL is spelled out here, so the plan shown is that of this text; a change to the store's
    // own queries has to be repeated here for the plans to stay meaningful.
    printPlan(*db, QStringLiteral("SELECT * FROM \"sync_outbox\" WHERE \"status\" = ? ORDER BY \"id\" LIMIT ?"));
    printPlan(*db,
        QStringLiteral(
            "UPDATE sync_outbox SET payload_json = '{}' WHERE status = 'sent' AND payload_json <> '{}' AND sent_at < ?"));
}

} // namespace

// Runs the two parts one after the other, each in its own temporary folder, with the queue part
// fixed at 30 rounds. Missed targets still return 0; only a qFatal on the way ends the run as a
// failure.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    benchSaveSale(bench::intArg(args, QStringLiteral("--sales"), 200000), bench::intArg(args, QStringLiteral("--saves"), 300));
    const int sent = bench::intArg(args, QStringLiteral("--sent"), 100000), pending = bench::intArg(args, QStringLiteral("--pending"), 500);
    benchQueue(sent, pending, 30);
    return 0;
}
