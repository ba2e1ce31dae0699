#pragma once

// A signed-in till for tests of the main shell: a paired terminal row with
// the chosen switches, cashiers with the chosen rights (PIN 123456) and a
// sync loop that is never started, whose cycles are counted.

#include "support/test_waits.h"
#include "core/db/terminal_config_provider.h"
#include "features/auth/session_controller_provider.h"
#include "features/sync/sync_providers.h"
#include "support/fake_clock.h"
#include "support/scan_keys.h"
#include "support/stub_backend_api.h"
#include "support/till_fixture.h"

namespace pos::test {

struct TillSwitches {
    bool wholesale = true;
    bool procurement = true;
    bool inventory = true;
};

class ShellFixture {
public:
    ShellFixture()
    {
        db = till.container.read(dbProvider);
        // The shell opens on the dashboard, which asks the backend for its
        // figures; no shell test is about them, and an HTTP request still
        // open when the fixture goes would hold up its teardown.
        till.container.overrideWith(backendProvider, std::shared_ptr<BackendApi>(std::make_shared<StubBackendApi>()));
        session = std::make_shared<SessionController>(*db, clock);
        till.container.overrideWith(sessionControllerProvider, session);
        // The billing route looks for a scanner once; this till has one.
        useScannerPresent(till.container);
        sync = std::make_shared<SyncController>(
            db, std::make_shared<StubBackendApi>(), till.fx.reporter, clock, QStringLiteral("http://127.0.0.1:9/api/v1"));
        till.container.overrideWith(syncControllerProvider, sync);
        QObject::connect(sync.get(), &Notifier::changed, sync.get(), [this] {
            if (sync->state().syncing && !m_wasSyncing) {
                ++cycles;
            }
            m_wasSyncing = sync->state().syncing;
        });
    }

    // Writes the terminal row and waits until the screens see it.
    void pair(TillSwitches switches = {}, std::optional<QDateTime> lastSync = std::nullopt)
    {
        TerminalInfo i;
        i.terminalId = QStringLiteral("term-1");
        i.code = QStringLiteral("BR1-T2");
        i.tenantId = QStringLiteral("tenant-1");
        i.tenantName = QStringLiteral("Green Leaf");
        i.branchId = QStringLiteral("branch-1");
        i.branchName = QStringLiteral("Indiranagar");
        i.branchCode = QStringLiteral("BR1");
        i.wholesale = switches.wholesale;
        i.modules.procurement = switches.procurement;
        i.modules.inventory = switches.inventory;
        const QDateTime at = lastSync.value_or(clock.now().addSecs(-3600));
        await(db->saveTerminal(i, QStringLiteral("install-1"), at, at));
        auto config = till.container.read(terminalConfigProvider);
        POS_TRY_VERIFY(config->state().value && config->state().value->has_value()
            && (*config->state().value)->wholesaleEnabled == switches.wholesale && (*config->state().value)->lastSyncAt == at
            && (*config->state().value)->modulesJson == i.modules.toJsonString());
    }

    // Signs a cashier in with these server rights.
    void signIn(const QString& name, const QStringList& rights, const QString& role = QStringLiteral("cashier"))
    {
        const LoginResult result = till.signIn(shop::cashier(name.toLower(), name, rights, role));
        QVERIFY(std::holds_alternative<LoginOk>(result));
    }

    // Lets a refresh that was asked for reach its decision: the database
    // answers in order, so its read is done once ours is.
    void settle()
    {
        await(db->getConfig());
        QCoreApplication::processEvents();
        POS_TRY_VERIFY(!sync->isRunning());
    }

    // Made first and gone last: the controllers below keep reading it.
    FakeClock clock;
    TillFixture till;
    std::shared_ptr<AppDb> db;
    std::shared_ptr<SessionController> session;
    std::shared_ptr<SyncController> sync;
    int cycles = 0;

private:
    bool m_wasSyncing = false;
};

} // namespace pos::test
