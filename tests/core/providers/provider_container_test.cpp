/*
 * Pins down when a ProviderContainer makes its objects, how long it keeps them and what it drops
 * along with them. The small providers at the top make objects that log their own making and
 * dropping into one shared list, and some of their factories read or watch other providers, which
 * gives the container dependencies to follow. The tests read, watch, invalidate or end the
 * container, then compare the list with the exact order expected. The list is emptied before each
 * test.
 */
#include "core/db/db_provider.h"
#include "core/providers/provider_container.h"
#include "core/storage/memory_secret_backend.h"
#include "core/storage/secure_store_provider.h"

#include <QTest>

#include "support/test_main.h"

using namespace pos;

namespace {

// Written by constructors and destructors, so its order is the order of lifetimes; a reference
// held too long in a test shifts it.
std::vector<QString> g_events;

struct ProviderContainerThing {
    QString name;
    explicit ProviderContainerThing(QString n) : name(std::move(n)) { g_events.push_back(QStringLiteral("make ") + name); }
    ~ProviderContainerThing() { g_events.push_back(QStringLiteral("drop ") + name); }
};

const Provider<ProviderContainerThing> baseProvider{"base", [](ProviderContainer&) { return std::make_shared<ProviderContainerThing>(QStringLiteral("base")); }};
// The read inside the factory makes base first and ties this object to it, so invalidating base
// drops derived as well. Names add up along the chain, ending in base+derived+top.
const Provider<ProviderContainerThing> derivedProvider{"derived",
    [](ProviderContainer& c) { return std::make_shared<ProviderContainerThing>(c.read(baseProvider)->name + QStringLiteral("+derived")); }};
const Provider<ProviderContainerThing> topProvider{
    "top", [](ProviderContainer& c) { return std::make_shared<ProviderContainerThing>(c.read(derivedProvider)->name + QStringLiteral("+top")); }};
const Provider<ProviderContainerThing> otherProvider{"other", [](ProviderContainer&) { return std::make_shared<ProviderContainerThing>(QStringLiteral("other")); }};
// The last argument marks the provider auto-dispose: its object goes with the last watch, while
// the ones above stay until invalidated or until the container ends.
const Provider<ProviderContainerThing> screenProvider{
    "screen", [](ProviderContainer&) { return std::make_shared<ProviderContainerThing>(QStringLiteral("screen")); }, true};
// Built from an auto-dispose provider it only reads.
const Provider<ProviderContainerThing> onScreenProvider{"onScreen",
    [](ProviderContainer& c) { return std::make_shared<ProviderContainerThing>(c.read(screenProvider)->name + QStringLiteral("+on")); }};
// Keeps a watch of the screen inside the object it makes.
struct Holder : ProviderContainerThing {
    // Destroyed before the base class part, so the watch is released before "drop holder" is
    // logged.
    ProviderWatch<ProviderContainerThing> screen;
    explicit Holder(ProviderWatch<ProviderContainerThing> s) : ProviderContainerThing(QStringLiteral("holder")), screen(std::move(s)) { }
};
const Provider<Holder> holderProvider{
    "holder", [](ProviderContainer& c) { return std::make_shared<Holder>(c.watch(screenProvider)); }};
// Can name itself in its own initialiser because the lambda body runs at the first read, when the
// constant is complete.
const Provider<ProviderContainerThing> loopProvider{"loop", [](ProviderContainer& c) { return c.read(loopProvider); }};
// Made from nothing but its own default state.
struct ProviderContainerDefault : ProviderContainerThing {
    ProviderContainerDefault() : ProviderContainerThing(QStringLiteral("default")) { }
};
const Provider<ProviderContainerDefault> runDefaultProvider = stateProvider<ProviderContainerDefault>("runDefault");
const Provider<ProviderContainerDefault> screenDefaultProvider
    = screenStateProvider<ProviderContainerDefault>("screenDefault");

using Events = std::vector<QString>;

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
            // Declared after the container, so this reference goes first and the container's is
            // the last one.
            auto d = c.read(derivedProvider);
            QCOMPARE(d->name, QStringLiteral("base+derived"));
            QCOMPARE(c.read(derivedProvider).get(), d.get()); // one object for the run
            // Has to run before the container lets base go: "close base" stands ahead of "drop
            // base" in the expected list.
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
            // Takes the watchers from one to two; leaving the block takes them back to one, which
            // must not drop the object.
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

    void anOldWatchDoesNotReleaseTheNewObject()
    {
        ProviderContainer c;
        auto old = c.watch(screenProvider);
        // The container forgets the object, but the old watch still owns a share, so nothing is
        // dropped yet. With both objects alive at once, the address comparison below cannot be
        // misled by reused memory.
        c.invalidate(screenProvider);
        auto current = c.watch(screenProvider);
        QVERIFY(current.get() != old.get());
        g_events.clear();

        // Releases an object the container no longer holds, so it must not count against the
        // watchers of the current one.
        old.reset();
        QVERIFY(c.exists(screenProvider));
        QCOMPARE(c.read(screenProvider).get(), current.get());
        QCOMPARE(g_events, Events{"drop screen"}); // only the old object, which the watch still held

        current.reset();
        QVERIFY(!c.exists(screenProvider));
    }

    void dependentsGoWithWhatTheyWereBuiltFrom_data()
    {
        // Index into the test's chain array: 0 is base, 1 derived, 2 top.
        QTest::addColumn<int>("which");
        QTest::addColumn<Events>("dropped");
        QTest::newRow("invalidated base takes its whole chain, newest first")
            << 0 << Events{"drop base+derived+top", "drop base+derived", "drop base"};
        QTest::newRow("invalidated middle keeps what it read") << 1 << Events{"drop base+derived+top", "drop base+derived"};
        QTest::newRow("invalidated top goes alone") << 2 << Events{"drop base+derived+top"};
    }

    void dependentsGoWithWhatTheyWereBuiltFrom()
    {
        QFETCH(int, which);
        QFETCH(Events, dropped);
        ProviderContainer c;
        c.read(otherProvider);
        c.read(topProvider);
        const Provider<ProviderContainerThing>* chain[] = {&baseProvider, &derivedProvider, &topProvider};
        // Leaves just the drops to be logged. The reads above kept no reference, so each object
        // dies when the container lets go.
        g_events.clear();

        c.invalidate(*chain[which]);
        QCOMPARE(g_events, dropped);
        QVERIFY(c.exists(otherProvider));
        // The next read builds the chain again from the new objects.
        QCOMPARE(c.read(topProvider)->name, QStringLiteral("base+derived+top"));
        // One new make for each drop. In the middle row two drops and two makes give four entries,
        // since base was kept and is not made again.
        QCOMPARE(g_events.size(), 2 * dropped.size());
        QCOMPARE(c.read(derivedProvider)->name, QStringLiteral("base+derived"));
    }

    void disposedAutoProviderTakesItsDependents_data()
    {
        QTest::addColumn<bool>("holderWatches");
        QTest::newRow("dependent only read it") << false;
        QTest::newRow("dependent held a watch of it") << true;
    }

    void disposedAutoProviderTakesItsDependents()
    {
        QFETCH(bool, holderWatches);
        ProviderContainer c;
        auto screen = c.watch(screenProvider);
        if (holderWatches) {
            // The container keeps the holder, which is not auto-dispose, and the holder's watch
            // becomes the second one on the screen.
            c.read(holderProvider);
            // The holder's own watch keeps the screen; invalidating it is what
            // replaces the screen now.
            screen.reset();
            QVERIFY(c.exists(screenProvider));
            c.invalidate(screenProvider);
            QVERIFY(!c.exists(holderProvider));
        } else {
            // A plain read leaves no watch behind, so the test's own is the last; releasing it
            // drops the screen together with what was built from it.
            c.read(onScreenProvider);
            screen.reset();
            QVERIFY(!c.exists(onScreenProvider));
        }
        QVERIFY(!c.exists(screenProvider));
        QCOMPARE(g_events.back(), QStringLiteral("drop screen"));
        // A new screen gets new dependents.
        auto again = c.watch(screenProvider);
        // Dependents are not rebuilt along with the screen; they wait for their own next read.
        QVERIFY(!c.exists(onScreenProvider) && !c.exists(holderProvider));
    }

    void watchOutlivingItsContainerIsHarmless()
    {
        ProviderWatch<ProviderContainerThing> screen;
        ProviderWatch<ProviderContainerThing> base;
        {
            ProviderContainer c;
            screen = c.watch(screenProvider);
            base = c.watch(baseProvider);
        }
        // The container let go; the watches still hold their objects.
        QCOMPARE(g_events, (Events{"make screen", "make base"}));
        QCOMPARE(screen->name, QStringLiteral("screen"));
        // Has to work without the container, and drops the object at once because the watch holds
        // the last reference.
        screen.reset();
        base.reset();
        QCOMPARE(g_events, (Events{"make screen", "make base", "drop screen", "drop base"}));
    }

    void readAllMakesInTheOrderGiven()
    {
        {
            ProviderContainer c;
            // Derived pulls in base before other is made; the drops run in exact reverse of that.
            const auto [derived, other] = c.readAll(derivedProvider, otherProvider);
            QCOMPARE(derived->name, QStringLiteral("base+derived"));
            QCOMPARE(other.get(), c.read(otherProvider).get());
        }
        QCOMPARE(g_events, (Events{"make base", "make base+derived", "make other", "drop other", "drop base+derived", "drop base"}));
        g_events.clear();
        {
            ProviderContainer c;
            c.readAll(otherProvider, derivedProvider);
        }
        QCOMPARE(g_events, (Events{"make other", "make base", "make base+derived", "drop base+derived", "drop base", "drop other"}));
    }

    void defaultStateProvidersLiveForTheRunOrTheScreen()
    {
        ProviderContainer c;
        c.watch(runDefaultProvider).reset();
        QVERIFY(c.exists(runDefaultProvider));
        ProviderWatch<ProviderContainerDefault> screen = c.watch(screenDefaultProvider);
        QCOMPARE(screen->name, QStringLiteral("default"));
        screen.reset();
        QVERIFY(!c.exists(screenDefaultProvider));
        // The two makes are the run object and the screen object, and the one drop is the
        // screen's. The run object goes after this check, when the container ends.
        QCOMPARE(g_events, (Events{"make default", "make default", "drop default"}));
    }

    void aFactoryReadingItselfIsRefused()
    {
        ProviderContainer c;
        // A nested read of a provider still being made throws instead of recursing without end.
        // The failed attempt leaves no entry, and the container still serves other providers
        // afterwards.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, c.read(loopProvider));
        QVERIFY(!c.exists(loopProvider));
        QCOMPARE(c.read(derivedProvider)->name, QStringLiteral("base+derived"));
    }

    void overridesServeTests()
    {
        ProviderContainer c;
        auto secrets = std::make_shared<MemorySecretBackend>();
        // Set before the first read, so a secure store asked for while dbProvider is being made is
        // already this one.
        c.overrideWith(secureStoreProvider, std::make_shared<SecureStore>(secrets));
        auto db = c.read(dbProvider);
        QVERIFY(db);
        QCOMPARE(&c.read(secureStoreProvider)->backend(), static_cast<SecretBackend*>(secrets.get()));
    }
};

POS_TEST_GUILESS_MAIN(ProviderContainerTest)
#include "provider_container_test.moc"
