#pragma once

#include "core/db/cashier_store.h"
#include "core/db/catalog_store.h"
#include "core/db/device_log_store.h"
#include "core/db/held_bill_store.h"
#include "core/db/kept_office_write_store.h"
#include "core/db/kept_return_store.h"
#include "core/db/outbox_store.h"
#include "core/db/sales_store.h"
#include "core/db/schema.h"
#include "core/db/sql_database.h"
#include "core/db/tables/all_tables.h"
#include "core/db/terminal_config_store.h"
#include "core/db/wholesale_store.h"
#include "core/storage/secure_store.h"

#include <QCoroTask>
#include <memory>
#include <optional>

namespace pos {

// The one handle on the till's encrypted database "vantrel.sqlite". Opening
// is lazy: nothing is read, written or asked of the secure store until the
// first statement. Each area's operations live in a store class of its own;
// AppDb is all of them on one connection.
class AppDb : public SqlDatabase,
              public TerminalConfigStore,
              public CashierStore,
              public HeldBillStore,
              public KeptReturnStore,
              public KeptOfficeWriteStore,
              public DeviceLogStore,
              public SalesStore,
              public OutboxStore,
              public CatalogStore,
              public WholesaleStore {
    Q_OBJECT
public:
    static constexpr int schemaVersion = Schema::version;
    static constexpr auto fileName = "vantrel.sqlite";

    // folder: where the file lives; empty means the per-user
    // application-support folder.
    static std::unique_ptr<AppDb> encrypted(
        std::shared_ptr<SecureStore> store, QString folder = {}, const Clock& clock = SystemClock::instance());
    AppDb(std::shared_ptr<SecureStore> store, QString folder, const Clock& clock = SystemClock::instance());
    // Closes while this object is whole: a worker job still running may call
    // back into it (the VACUUM of a wipe).
    ~AppDb() override;

    // Empties every table but device_prefs in one transaction, then VACUUMs.
    // A failing VACUUM is ignored: the rows are gone either way.
    QCoro::Task<void> wipe();

    QCoro::Task<std::optional<QString>> getPref(QString name);
    // With none, deletes the preference.
    QCoro::Task<void> setPref(QString name, std::optional<QString> value);

    QString path() const;
    const Clock& clock() const { return m_clock; }

protected:
    virtual void vacuum(Connection& c);

private:
    // The opening takes copies of what it needs, never `this`: it may
    // outlive this object.
    static OpenHooks openHooks(std::shared_ptr<SecureStore> store, QString folder);
    static QCoro::Task<OpenTarget> prepareTarget(std::shared_ptr<SecureStore> store, QString file);
    static void initializeSchema(Connection& c);
    static QString pathIn(const QString& folder);

    std::shared_ptr<SecureStore> m_store;
    QString m_folder;
    const Clock& m_clock;
};

} // namespace pos
