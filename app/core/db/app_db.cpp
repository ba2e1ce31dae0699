#include "core/db/app_db.h"

#include "core/db/schema.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

namespace pos {

std::unique_ptr<AppDb> AppDb::encrypted(std::shared_ptr<SecureStore> store, QString folder, const Clock& clock)
{
    return std::make_unique<AppDb>(std::move(store), std::move(folder), clock);
}

AppDb::AppDb(std::shared_ptr<SecureStore> store, QString folder, const Clock& clock) :
    TerminalConfigStore(*this, clock),
    CashierStore(*this, clock),
    HeldBillStore(*this, clock),
    DeviceLogStore(*this, clock),
    SalesStore(*this, clock),
    OutboxStore(*this, clock),
    CatalogStore(*this, clock),
    WholesaleStore(*this, clock),
    m_store(std::move(store)),
    m_folder(std::move(folder)),
    m_clock(clock)
{
}

AppDb::~AppDb() { close(); }

QString AppDb::path() const
{
    const QString folder = m_folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) : m_folder;
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QLatin1String(fileName));
}

QCoro::Task<SqlDatabase::OpenTarget> AppDb::prepareOpen()
{
    ++m_openingRuns;
    const QString file = path();
    if (file.isEmpty()) {
        throw DatabaseException(QStringLiteral("No application-support folder is available"));
    }
    // Only a store that answered "no such entry" counts as no key; a store
    // that cannot be reached throws before anything is deleted.
    if (!co_await m_store->hasDbKey() && QFile::exists(file)) {
        // A file whose key is lost can never be read again: start empty.
        for (const QString& suffix : {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
            QFile leftover(file + suffix);
            if (leftover.exists() && !leftover.remove()) {
                throw DatabaseException(QStringLiteral("Cannot delete %1: %2").arg(leftover.fileName(), leftover.errorString()));
            }
        }
    }
    const QString key = co_await m_store->dbKey();
    // The key goes into the statement as text, so only the exact form the
    // till makes is let through.
    static const QRegularExpression keyForm(QStringLiteral("^[0-9a-f]{32}$"));
    if (!keyForm.match(key).hasMatch()) {
        throw DatabaseException(QStringLiteral("The stored database key is malformed"));
    }
    // Built in a local first: GCC 12 mis-destroys a braced temporary in co_return.
    OpenTarget target{file, {QStringLiteral("PRAGMA key = '%1';").arg(key), QStringLiteral("PRAGMA secure_delete = ON;")}};
    co_return target;
}

void AppDb::initialize(Connection& c)
{
    // A key that does not fit the file fails here, on the first read.
    const int stored = c.userVersion();
    if (stored == schemaVersion) {
        return;
    }
    // The steps and the new version commit together, so a failed upgrade
    // leaves the file at its old version, untouched.
    c.transaction([&] {
        if (stored == 0) {
            Schema::create(c);
        } else {
            Schema::upgrade(c, stored);
        }
        c.setUserVersion(schemaVersion);
    });
}

void AppDb::vacuum(Connection& c) { c.exec(QStringLiteral("VACUUM")); }

QCoro::Task<void> AppDb::wipe()
{
    const auto emptyTables = [](Connection& c) {
        c.deleteAll<SyncOutbox>();
        c.deleteAll<Users>();
        c.deleteAll<PinAttempts>();
        c.deleteAll<CatalogItems>();
        c.deleteAll<CatalogBarcodes>();
        c.deleteAll<StockLevels>();
        c.deleteAll<SaleItems>();
        c.deleteAll<SalePayments>();
        c.deleteAll<Sales>();
        c.deleteAll<HeldBills>();
        c.deleteAll<BusinessAccounts>();
        c.deleteAll<PriceLists>();
        c.deleteAll<PriceListPrices>();
        c.deleteAll<TerminalConfigs>();
        c.deleteAll<HardwareEvents>();
    };
    co_await transaction(emptyTables);
    try {
        const auto shrink = [this](Connection& c) { vacuum(c); };
        co_await run(shrink);
    } catch (const std::exception&) {
        // Only shrinks the file; the wipe itself has committed.
    }
}

QCoro::Task<std::optional<QString>> AppDb::getPref(QString name)
{
    const auto read = [name](Connection& c) -> std::optional<QString> {
        const auto v = c.scalar(QStringLiteral("SELECT \"value\" FROM \"device_prefs\" WHERE \"key\" = ?"), {name});
        if (!v) {
            return std::nullopt;
        }
        return v->toText();
    };
    co_return co_await run(read);
}

QCoro::Task<void> AppDb::setPref(QString name, std::optional<QString> value)
{
    const auto write = [name, value](Connection& c) {
        if (value) {
            c.upsert(Companion<DevicePrefs>::fromRow(DevicePref{name, *value}));
        } else {
            c.execute(QStringLiteral("DELETE FROM \"device_prefs\" WHERE \"key\" = ?"), {name});
        }
    };
    co_await run(write);
}

} // namespace pos
