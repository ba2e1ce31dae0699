// One PIN check at the backend's default cost, and the longest stall of the
// screen's thread while it runs (a 1 ms timer records the largest gap). Then
// the same check alone and during a till's first full sync of a large
// catalog from the fake backend (in a child process), as a cashier signs in
// while the first sync after pairing fills the till. --rounds checks alone
// are made before the sync and as many after it.
//
//   pin_bench [--items N] [--rounds N]

#include "utils/freed_memory.h"
#include "bench_backend.h"
#include "bench_support.h"
#include "screen_watch.h"
#include "core/api/http_backend_api.h"
#include "core/db/app_db.h"
#include "features/auth/pin_hasher.h"
#include "features/sync/sync_controller.h"
#include "utils/clock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace pos;
using pos::bench::wait;
using pos::bench::waitVoid;

namespace {

constexpr int kIterations = 210000;
const char* const kPinSalt = "9f86d081884c7d659a2feaa0c55ad015";

QCoro::Task<void> check(QString hash, QString salt, qint64* elapsedMs, bool* ok)
{
    QElapsedTimer t;
    t.start();
    *ok = co_await PinHasher::verify(QStringLiteral("482913"), hash, kIterations, salt, QStringLiteral("pbkdf2_sha256"));
    *elapsedMs = t.elapsed();
    QCoreApplication::quit();
}

// One check from the screen's thread until its answer is back there, in ms.
double timedCheck(const QString& hash)
{
    QElapsedTimer t;
    t.start();
    const bool ok = wait(PinHasher::verify(
        QStringLiteral("482913"), hash, kIterations, QLatin1String(kPinSalt), QStringLiteral("pbkdf2_sha256")));
    const double ms = double(t.nsecsElapsed()) / 1e6;
    return ok ? ms : -1;
}

double medianOf(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

QCoro::Task<void> syncOnce(SyncController* sync, bool* done)
{
    co_await sync->syncNow();
    *done = true;
}

// The check alone, then as many as fit in a first full sync of `items`, then
// alone again: the machine's own load drifts over the sync's span, and a
// few checks alone would make a noisy yardstick for hundreds during it.
int duringSync(const bench::ServedBackend& served, const QString& hash, int items, int rounds)
{
    bench::PairedTill till(served);
    const std::shared_ptr<BackendApi>& api = till.api;
    const std::shared_ptr<AppDb>& db = till.db;
    bench::QuietReporter& reporter = till.reporter;
    const HttpBackendOptions& options = till.options;
    auto sync = std::make_shared<SyncController>(db, api, reporter, SystemClock::instance(), options.baseUrl);

    std::vector<double> alone;
    for (int i = 0; i < rounds; ++i) {
        alone.push_back(timedCheck(hash));
    }
    // The longest gap of the screen's thread during the sync: a check's
    // answer is delivered there.
    bench::StallMeter stalls;
    stalls.start();
    bool synced = false;
    QElapsedTimer syncing;
    syncing.start();
    auto running = syncOnce(sync.get(), &synced);
    std::vector<double> during;
    while (!synced) {
        const double ms = timedCheck(hash);
        // Only a check that ended before the sync did saw the sync throughout.
        if (!synced) {
            during.push_back(ms);
        }
    }
    const double syncMs = double(syncing.elapsed());
    const double longestGap = stalls.stop();
    for (int i = 0; i < rounds; ++i) {
        alone.push_back(timedCheck(hash));
    }
    if (sync->state().offline) {
        std::fprintf(stderr, "the sync failed: %s\n", qPrintable(sync->state().lastError.value_or(QString())));
        return 1;
    }
    const bool allOk = std::none_of(alone.begin(), alone.end(), [](double v) { return v < 0; })
        && std::none_of(during.begin(), during.end(), [](double v) { return v < 0; });
    const double base = medianOf(alone);
    const double worst = during.empty() ? 0.0 : *std::max_element(during.begin(), during.end());
    std::printf("pin check alone: median of %zu %.1f ms (half before the sync, half after)\n", alone.size(), base);
    // The median is what a cashier signing in meets; the worst shows how
    // far a busy machine stretches one check.
    std::printf("pin check during a first full sync of %d items (%.1f s): %zu checks, median %.1f ms (%.2fx; target: within "
                "1.5x of alone), worst %.1f ms (%.2fx)\n",
        items, syncMs / 1000.0, during.size(), medianOf(during), medianOf(during) / std::max(base, 1e-9), worst,
        worst / std::max(base, 1e-9));
    std::printf("  longest gap of the screen's thread during the sync: %.1f ms (its own work %.1f ms of it, at %.1f s)\n",
        longestGap, stalls.longestCpuMs(), stalls.longestEndMs() / 1000.0);
    return allOk && !during.empty() && medianOf(during) <= 1.5 * base ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i) {
        args << QString::fromLocal8Bit(argv[i]);
    }
    const int items = bench::intArg(args, QStringLiteral("--items"), 100000);
    const int rounds = bench::intArg(args, QStringLiteral("--rounds"), 25);
    // Before any thread exists: the child only serves.
    bench::ServedBackend served = bench::serveInChild([items](fakebackend::FakeBackend& backend) {
        backend.seedLargeCatalog(items);
        return std::string();
    });
    if (!served.started()) {
        std::fprintf(stderr, "the fake backend could not start\n");
        return 1;
    }

    QCoreApplication app(argc, argv);
    // As the till sets it at start-up.
    pos::setAllocatorPolicy();
    const QString salt = QLatin1String(kPinSalt);
    const QByteArray saltBytes = *PinHasher::decodeHex(salt);

    // The same derivation on this thread, as the raw baseline.
    QElapsedTimer raw;
    raw.start();
    const QString hash = QString::fromLatin1(PinHasher::pbkdf2("482913", saltBytes, kIterations, 32).toHex());
    const qint64 rawMs = raw.elapsed();

    bench::StallMeter stalls;
    qint64 elapsedMs = 0;
    bool ok = false;
    QTimer::singleShot(0, [&] {
        stalls.start();
        check(hash, salt, &elapsedMs, &ok);
    });
    app.exec();
    const double longestGap = stalls.stop();

    std::printf("pin check at %d iterations: %lld ms (raw on one thread: %lld ms, ratio %.2f), verified: %s\n", kIterations,
        static_cast<long long>(elapsedMs), static_cast<long long>(rawMs), rawMs > 0 ? double(elapsedMs) / double(rawMs) : 0.0,
        ok ? "yes" : "no");
    std::printf("longest gap of the screen's thread while it ran: %.1f ms (target: at most 16 ms)\n", longestGap);
    std::fflush(stdout);
    const int synced = duringSync(served, hash, items, rounds);
    served.stop();
    return ok && longestGap <= 16 && synced == 0 ? 0 : 1;
}
