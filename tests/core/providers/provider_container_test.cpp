#include "core/db/db_provider.h"
#include "core/providers/provider_container.h"
#include "core/storage/memory_secret_backend.h"
#include "core/storage/secure_store_provider.h"

#include <QTest>

using namespace pos;

namespace {

std::vector<QString> g_events;

struct Thing {
    QString name;
    explicit Thing(QString n) : name(std::move(n)) { g_events.push_back(QStringLiteral("make ") + name); }
    ~Thing() { g_events.push_back(QStringLiteral("drop ") + name); }
};

const Provider<Thing> baseProvider{"base", [](ProviderContainer&) { return std::make_shared<Thing>(QStringLiteral("base")); }};
const Provider<Thing> derivedProvider{"derived",
    [](ProviderContainer& c) { return std::make_shared<Thing>(c.read(baseProvider)->name + QStringLiteral("+derived")); }};
const Provider<Thing> screenProvider{
    "screen", [](ProviderContainer&) { return std::make_shared<Thing>(QStringLiteral("screen")); }, true};

} // namespace

class ProviderContainerTest : public QObject {
    Q_OBJECT

private slots:
    void init() { g_events.clear(); }

    void madeOnFirstUseAndDisposedInReverse()
    {
        {
            ProviderContainer c;
            QVERIFY(g_events.empty());
            auto d = c.read(derivedProvider);
            QCOMPARE(d->name, QStringLiteral("base+derived"));
            QCOMPARE(c.read(derivedProvider).get(), d.get()); // one object for the run
            c.onDispose(baseProvider, [] { g_events.push_back(QStringLiteral("close base")); });
        }
        const std::vector<QString> expected{"make base", "make base+derived", "drop base+derived", "close base", "drop base"};
        QCOMPARE(g_events, expected);
    }

    void autoDisposeGoesWithTheLastWatcher()
    {
        ProviderContainer c;
        auto first = c.watch(screenProvider);
        {
            auto second = c.watch(screenProvider);
            QCOMPARE(second.get(), first.get());
        }
        QVERIFY(c.exists(screenProvider));
        first.reset();
        QVERIFY(!c.exists(screenProvider));
        QCOMPARE(g_events.back(), QStringLiteral("drop screen"));
        auto again = c.watch(screenProvider);
        QCOMPARE(g_events.back(), QStringLiteral("make screen"));
        // Non-auto providers stay without watchers.
        c.watch(baseProvider).reset();
        QVERIFY(c.exists(baseProvider));
    }

    void overridesServeTests()
    {
        ProviderContainer c;
        auto secrets = std::make_shared<MemorySecretBackend>();
        c.overrideWith(secureStoreProvider, std::make_shared<SecureStore>(secrets));
        auto db = c.read(dbProvider);
        QVERIFY(db);
        QCOMPARE(&c.read(secureStoreProvider)->backend(), static_cast<SecretBackend*>(secrets.get()));
    }
};

QTEST_GUILESS_MAIN(ProviderContainerTest)
#include "provider_container_test.moc"
