#include "core/db/app_db.h"

#include "core/db/schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace pos {

namespace {

// What the engine keeps beside the file, under the file's name.
const QStringList kCompanionSuffixes{QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// A file whose key is lost can never be read by the till again, but it may
// hold sales not yet uploaded: it goes aside as "<file>.lost" with its
// journals, in place of an older one, for someone who still has the key.
void moveAside(const QString& file)
{
    const QString lost = file + QStringLiteral(".lost");
    for (const QString& suffix : QStringList{QString()} + kCompanionSuffixes) {
        QFile older(lost + suffix);
        if (older.exists() && !older.remove()) {
            throw DatabaseException(QStringLiteral("Cannot delete %1: %2").arg(older.fileName(), older.errorString()));
        }
    }
    // The journals first: a journal left behind without its file would be
    // read into the new one, a file left behind is only moved next time.
    for (const QString& suffix : kCompanionSuffixes + QStringList{QString()}) {
        QFile current(file + suffix);
        if (!current.exists()) {
            continue;
        }
        // Owner-only before it moves: a file from before that rule (or made
        // under a lax umask) must not sit aside readable by others. One the
        // till cannot change still goes, so that the till can start.
        if (!current.setPermissions(kOwnerOnly)) {
            qWarning("Cannot make %s private: %s", qPrintable(current.fileName()), qPrintable(current.errorString()));
        }
        if (!current.rename(lost + suffix)) {
            throw DatabaseException(QStringLiteral("Cannot move %1 aside: %2").arg(current.fileName(), current.errorString()));
        }
    }
}

// The file and its journals are for this user alone (the engine gives a
// journal the file's permissions), the folder too when the till makes it.
// Whatever fails here the opening itself reports, so it is not thrown.
void keepPrivate(const QString& file)
{
    const QString folder = QFileInfo(file).absolutePath();
    QStringList missing;
    for (QString path = folder; !QFileInfo::exists(path);) {
        missing.prepend(path);
        const QString up = QFileInfo(path).absolutePath();
        if (up == path) {
            break;
        }
        path = up;
    }
    if (!missing.isEmpty() && QDir().mkpath(folder)) {
        for (const QString& path : missing) {
            QFile::setPermissions(path, kOwnerOnly | QFileDevice::ExeOwner);
        }
    }
    QFile created(file);
    if (!created.exists() && created.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly)) {
        // An empty file is a new database to the engine.
        created.close();
    }
    // Also for a file made before this rule, and whatever the umask was.
    for (const QString& suffix : QStringList{QString()} + kCompanionSuffixes) {
        QFile part(file + suffix);
        if (part.exists() && !part.setPermissions(kOwnerOnly)) {
            qWarning("Cannot make %s private: %s", qPrintable(part.fileName()), qPrintable(part.errorString()));
        }
    }
}

} // namespace

std::unique_ptr<AppDb> AppDb::encrypted(std::shared_ptr<SecureStore> store, QString folder, const Clock& clock)
{
    return std::make_unique<AppDb>(std::move(store), std::move(folder), clock);
}

AppDb::AppDb(std::shared_ptr<SecureStore> store, QString folder, const Clock& clock) :
    SqlDatabase(openHooks(store, folder)),
    TerminalConfigStore(*this, clock),
    CashierStore(*this, clock),
    HeldBillStore(*this, clock),
    KeptReturnStore(*this, clock),
    KeptOfficeWriteStore(*this, clock),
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

QString AppDb::path() const { return pathIn(m_folder); }

QString AppDb::pathIn(const QString& configured)
{
    const QString folder = configured.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) : configured;
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QLatin1String(fileName));
}

SqlDatabase::OpenHooks AppDb::openHooks(std::shared_ptr<SecureStore> store, QString folder)
{
    OpenHooks hooks;
    hooks.prepare = [store, folder] { return prepareTarget(store, pathIn(folder)); };
    hooks.initialize = &AppDb::initializeSchema;
    return hooks;
}

QCoro::Task<SqlDatabase::OpenTarget> AppDb::prepareTarget(std::shared_ptr<SecureStore> store, QString file)
{
    if (file.isEmpty()) {
        throw DatabaseException(QStringLiteral("No application-support folder is available"));
    }
    // Only a store that answered "no such entry" counts as no key; a store
    // that cannot be reached throws before anything is moved.
    if (!co_await store->hasDbKey() && QFile::exists(file)) {
        // The till starts again empty, with a new key.
        moveAside(file);
    }
    const QString key = co_await store->dbKey();
    // The key goes into the statement as text, so only the exact form the
    // till makes is let through.
    static const QRegularExpression keyForm(QStringLiteral("^[0-9a-f]{32}$"));
    if (!keyForm.match(key).hasMatch()) {
        throw DatabaseException(QStringLiteral("The stored database key is malformed"));
    }
    keepPrivate(file);
    // Built in a local first: GCC 12 mis-destroys a braced temporary in co_return.
    OpenTarget target{file, {QStringLiteral("PRAGMA key = '%1';").arg(key), QStringLiteral("PRAGMA secure_delete = ON;")}};
    co_return target;
}

void AppDb::initializeSchema(Connection& c)
{
    // A key that does not fit the file fails here, on the first read.
    const int stored = c.userVersion();
    if (stored == schemaVersion) {
        // Lookup indexes added since the file reached this version.
        Schema::createIndexes(c);
        HeldBillStore::releaseRecalledIn(c);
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
    HeldBillStore::releaseRecalledIn(c);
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
        c.deleteAll<KeptReturns>();
        c.deleteAll<KeptOfficeWrites>();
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
