#include "core/api/device_reporter_provider.h"
#include "core/db/app_db.h"
#include "core/db/db_provider.h"
#include "core/storage/memory_secret_backend.h"
#include "features/sync/sync_controller.h"
#include "features/sync/sync_providers.h"
#include "theme/app_icons.h"
#include "widgets/page/page_status_bar.h"
#include "widgets/page/page_status_bar_sync.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

#include "support/await.h"
#include "support/backend_fixture.h"
#include "support/test_main.h"

using namespace pos;
using pos::test::await;

// The bar follows the live sync loop, the terminal row and the upload queue:
// it says what the loop last found, never a fixed "connected and synced".
class PageStatusBarSyncTest : public QObject {
    Q_OBJECT

private slots:
    void barFollowsTheLoop()
    {
        test::BackendFixture b;
        b.signIn();
        QTemporaryDir dir;
        std::shared_ptr<AppDb> db = b.openDb(dir.path());
        const TerminalInfo info = await(b.api->me());
        await(db->saveTerminal(info, QStringLiteral("install-1"), b.clock.now(), b.clock.now()));
        auto sync = std::make_shared<SyncController>(db, b.sharedApi(), b.reporter, b.clock, QStringLiteral("http://127.0.0.1"));

        ProviderContainer container;
        container.overrideWith(dbProvider, db);
        container.overrideWith(syncControllerProvider, sync);

        PageStatusBar bar(appIcon(AppIcon::cart), QStringLiteral("0 items in cart"), 0);
        bar.resize(1200, 52);
        followSyncState(&bar, container);
        auto* connection = bar.findChild<QLabel*>(QStringLiteral("statusBarConnection"));
        auto* syncText = bar.findChild<QLabel*>(QStringLiteral("statusBarSync"));
        QVERIFY(connection && syncText);
        POS_TRY_COMPARE(syncText->text(), QStringLiteral("Not synced yet"));

        // The backend fails: the bar says so.
        b.backend.forceAnswer("GET", "/terminal/me", 500, Json{{"message", "down"}});
        await(sync->syncNow());
        POS_TRY_COMPARE(connection->text(), QStringLiteral("Offline"));
        QCOMPARE(syncText->text(), QStringLiteral("Last sync failed"));

        // It comes back: connected, and the sync time is the row's.
        await(sync->syncNow());
        POS_TRY_COMPARE(connection->text(), QStringLiteral("Connected to Torv backend"));
        POS_TRY_COMPARE(syncText->text(), QStringLiteral("Stock, orders and customers synced"));
    }
};

POS_TEST_MAIN(PageStatusBarSyncTest)
#include "page_status_bar_sync_test.moc"
