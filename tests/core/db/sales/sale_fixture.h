/*
 * Each fixture object is one paired-on-demand till in its own temporary folder, so tests share no
 * rows, keys or time. A test first calls `pair`, then acts through `db->`, which reaches the real
 * AppDb, and checks the outcome through `db.`, which reads the tables with plain SQL. The helpers
 * block until their database work is done, so they can stand between awaited calls. The free
 * functions build bills with fixed figures that expected texts elsewhere repeat, so a change to a
 * number here must be made there too.
 */
#pragma once

#include "core/db/app_db.h"
#include "core/storage/memory_secret_backend.h"
#include "support/db_support.h"
#include "support/fake_clock.h"

#include <QTemporaryDir>

namespace pos::test {

// A fresh encrypted database on a fake clock, with helpers to pair the till
// and look at tables past the stores.
struct SaleDb {
    // Members are built in this order and destroyed in reverse: the folder must exist before `db`
    // opens in it, and `db` is gone before the folder is deleted.
    QTemporaryDir dir;
    std::shared_ptr<MemorySecretBackend> secrets = std::make_shared<MemorySecretBackend>();
    // 10:00:00.250 in India, whatever the zone of the machine running the tests.
    FakeClock clock{QDateTime(QDate(2026, 1, 15), QTime(10, 0, 0, 250), Qt::OffsetFromUTC, 19800)};
    std::unique_ptr<AppDb> db = AppDb::encrypted(std::make_shared<SecureStore>(secrets), dir.path(), clock);

    AppDb& operator*() { return *db; }
    AppDb* operator->() { return db.get(); }

    // `counter` is the last number used, so 41 makes the next sale 42. The other columns stay
    // constant.
    void pair(
        const QString& branchCode = QStringLiteral("BLR01"), const QString& code = QStringLiteral("BLR01-T2"), qint64 counter = 0)
    {
        const auto insert = [=](Connection& c) {
            c.insert(TerminalConfigsCompanion()
                         .set(&TerminalConfig::terminalId, QStringLiteral("term-1"))
                         .set(&TerminalConfig::tenantId, QStringLiteral("tenant-1"))
                         .set(&TerminalConfig::branchId, QStringLiteral("branch-1"))
                         .set(&TerminalConfig::branchName, QStringLiteral("Indiranagar"))
                         .set(&TerminalConfig::pairedAt, QDateTime(QDate(2026, 1, 1), QTime(9, 0)))
                         .set(&TerminalConfig::installId, QStringLiteral("install-1"))
                         .set(&TerminalConfig::branchCode, branchCode)
                         .set(&TerminalConfig::code, code)
                         .set(&TerminalConfig::invoiceCounter, counter));
        };
        runNow(*db, insert);
    }

    // Gives -1 both for no row and for NULL, so a real count of 0 stays distinct from nothing
    // found.
    qint64 scalar(const QString& sql, const SqlParams& params = {})
    {
        const auto read = [sql, params](Connection& c) {
            const auto v = c.scalar(sql, params);
            return v && !v->isNull() ? v->toInteger() : qint64(-1);
        };
        return runNow(*db, read);
    }
    // No row and NULL both come back as a null QString, which QCOMPARE also holds equal to an
    // empty one.
    QString text(const QString& sql, const SqlParams& params = {})
    {
        const auto read = [sql, params](Connection& c) {
            const auto v = c.scalar(sql, params);
            return v && !v->isNull() ? v->toText() : QString();
        };
        return runNow(*db, read);
    }
    void exec(const QString& sql, const SqlParams& params = {})
    {
        const auto write = [sql, params](Connection& c) { c.execute(sql, params); };
        runNow(*db, write);
    }
    qint64 count(const QString& table) { return scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table)); }
    // Reads -1 while the till is unpaired, as there is no row.
    qint64 counter() { return scalar(QStringLiteral("SELECT invoice_counter FROM terminal_config")); }

    // `where` is a whole clause with its own WHERE keyword. Rows come in rowid order, so `front()`
    // is the one with the lowest rowid.
    template <class Table>
    std::vector<typename Table::Row> rows(const QString& where = {}, const SqlParams& params = {})
    {
        const QString sql = QStringLiteral("SELECT * FROM \"%1\" %2 ORDER BY rowid").arg(QLatin1String(Table::sqlName), where);
        const auto read = [sql, params](Connection& c) { return c.select<Table>(sql, params); };
        return runNow(*db, read);
    }
};

// The figures vary with `n` so that swapped lines show up: n = 2 gives quantity 2, price 10002,
// tax 1527 and the only discount, 500.
inline NewSaleItem saleLine(int n)
{
    return NewSaleItem{QStringLiteral("var-%1").arg(n), QStringLiteral("SKU-%1").arg(n), QStringLiteral("Item %1").arg(n), n,
        10000 + n, n == 2 ? 500 : 0, 1800, 1525 + n, 10000 * n + n};
}

// A walk-in cash-and-UPI bill of `lines` lines.
inline NewSale walkInSale(int lines = 2)
{
    NewSale s;
    s.cashierId = QStringLiteral("cashier-7");
    s.cashierName = QStringLiteral("Asha");
    s.pricesIncludeTax = true;
    for (int i = 1; i <= lines; ++i) {
        s.items.append(saleLine(i));
    }
    // 20000 + 5003 = 25003, the total below. These amounts stay the same for any number of lines.
    s.payments = {NewPayment{QStringLiteral("cash"), 20000, std::nullopt},
        NewPayment{QStringLiteral("upi"), 5003, QStringLiteral("UPI-88")}};
    s.subtotalMinor = 25503;
    s.discountMinor = 500;
    s.taxMinor = 3053;
    s.totalMinor = 25003;
    return s;
}

// A bill on a business account with a purchase-order reference.
inline NewSale accountSale()
{
    NewSale s = walkInSale(1);
    s.customerName = QStringLiteral("Kaveri Traders Pvt Ltd");
    s.customerPhone = QStringLiteral("+919845012345");
    s.account = SaleAccount{QStringLiteral("acct-3"), QStringLiteral("Kaveri Traders Pvt Ltd"), QStringLiteral("29ABCDE1234F1Z5"),
        QStringLiteral("pl-9"), 30};
    s.customerPoRef = QStringLiteral("PO-2231");
    // One payment replaces both of the walk-in's and takes its total, 25003, so it has to follow
    // the copy.
    s.payments = {NewPayment{QStringLiteral("on_account"), s.totalMinor, std::nullopt}};
    return s;
}

} // namespace pos::test
