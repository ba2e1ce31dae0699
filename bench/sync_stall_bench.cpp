// How long a sync cycle that pulls large answers holds the screen's thread.
// The fake backend, on loopback in a child process, serves a wholesale feed
// of 300 accounts and three price lists of 100,000 prices each (about 27 MB)
// and a catalog of one page of about 16 MB, with stock for every item; each
// cycle reads both whole and stores them. A 1 ms timer on the screen's thread
// stands for the screen: the longest gap between two of its ticks is the
// longest the screen would have frozen. Measured during each cycle and for
// half a second after it, where letting go of the pulled rows could still
// stall.
//
// Each stall is split in two: the time the screen's thread spent waiting in
// poll() for the system to wake it (the timer's 1 ms on a quiet machine;
// how far past that is printed as "woken late") and the time it was busy
// outside poll(): the till's own work on that thread, or a lock it waited
// on. The thread's processor time in the stall is printed beside it.
//
// Beside it, a process of its own does nothing but sleep 1 ms at a time:
// its longest gaps are the machine's own pauses (a virtual machine's host
// stopping it, say), which no code of the till's can shorten. Each long
// stall is printed with the pause that machine saw at the same moment.
//
//   sync_stall_bench [--cycles N] [--catalog-bytes N] [--prices-per-list N]

#include "utils/freed_memory.h"
#include "bench_backend.h"
#include "bench_db.h"
#include "bench_support.h"
#include "core/api/http_backend_api.h"
#include "core/db/app_db.h"
#include "core/storage/secure_store.h"
#include "features/sync/sync_controller.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <ctime>
#include <deque>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <unistd.h>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

using namespace pos;
using pos::bench::wait;
using pos::bench::waitVoid;
using pos::bench::idle;

namespace {

constexpr double kFrameMs = 16.0;

// How long the screen's thread has waited in poll(), all told. Qt's event loop
// waits in glib's default context here; its poll function is swapped for
// one that times the wait (looked up at run time: the bench needs no glib
// headers). glib's poll descriptor has the layout of struct pollfd.
namespace pollwait {

using PollFunction = int (*)(pollfd*, unsigned, int);
PollFunction original = nullptr;
qint64 waitedNs = 0;
// Of that, the time past the timeout each wait asked for: how late the
// system woke the thread.
qint64 lateNs = 0;

qint64 nowNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

int timedPoll(pollfd* fds, unsigned count, int timeout)
{
    const qint64 from = nowNs();
    const int ready = original(fds, count, timeout);
    const qint64 waited = nowNs() - from;
    waitedNs += waited;
    if (timeout >= 0) {
        lateNs += std::max<qint64>(waited - qint64(timeout) * 1'000'000, 0);
    }
    return ready;
}

// On the screen's thread, once its event loop exists. False where the loop is
// not glib's.
bool install()
{
    const auto contextDefault = reinterpret_cast<void* (*)()>(dlsym(RTLD_DEFAULT, "g_main_context_default"));
    const auto getPoll = reinterpret_cast<PollFunction (*)(void*)>(dlsym(RTLD_DEFAULT, "g_main_context_get_poll_func"));
    const auto setPoll = reinterpret_cast<void (*)(void*, PollFunction)>(dlsym(RTLD_DEFAULT, "g_main_context_set_poll_func"));
    if (contextDefault == nullptr || getPoll == nullptr || setPoll == nullptr) {
        return false;
    }
    original = getPoll(contextDefault());
    if (original == nullptr) {
        return false;
    }
    setPoll(contextDefault(), timedPoll);
    return true;
}

} // namespace pollwait

qint64 threadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// Gaps between the ticks of a 1 ms timer on the thread it lives on, each
// with the part of it the thread was busy rather than waiting in poll().
class StallMeter {
public:
    StallMeter()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
    }

    void start()
    {
        m_gaps.clear();
        m_clock.start();
        m_last = 0;
        m_lastWaited = pollwait::waitedNs;
        m_lastLate = pollwait::lateNs;
        m_lastCpu = threadCpuNs();
        m_timer.start();
    }
    void stop() { m_timer.stop(); }

    // The gaps so far, longest first, in milliseconds.
    std::vector<double> gaps() const
    {
        std::vector<double> sorted;
        sorted.reserve(m_gaps.size());
        for (const Gap& gap : m_gaps) {
            sorted.push_back(gap.ms);
        }
        std::sort(sorted.begin(), sorted.end(), std::greater<>());
        return sorted;
    }

    // The longest the thread was busy within one gap, in milliseconds.
    double longestBusy() const
    {
        double longest = 0;
        for (const Gap& gap : m_gaps) {
            longest = std::max(longest, gap.busyMs);
        }
        return longest;
    }

    double longestLate() const
    {
        double longest = 0;
        for (const Gap& gap : m_gaps) {
            longest = std::max(longest, gap.lateMs);
        }
        return longest;
    }

    struct Gap {
        double ms;
        double startMs;
        double busyMs;
        double lateMs;
        // The thread's processor time in the gap. Busy time past it, the
        // thread was held outside poll(): on a lock, or behind another
        // process. A virtual machine that does not report what its host
        // takes counts that here too.
        double cpuMs;
    };
    // The longest gaps, longest first; their start in milliseconds since
    // start(), to find them again in a profile of the run.
    std::vector<Gap> longest(std::size_t n) const
    {
        std::vector<Gap> sorted(m_gaps.begin(), m_gaps.end());
        std::sort(sorted.begin(), sorted.end(), [](const Gap& a, const Gap& b) { return a.ms > b.ms; });
        sorted.resize(std::min(n, sorted.size()));
        return sorted;
    }
    // The monotonic clock's reading at start(), in seconds (perf -k CLOCK_MONOTONIC).
    double startedAt() const { return double(m_clock.msecsSinceReference()) / 1000.0; }

private:
    void tick()
    {
        const qint64 now = m_clock.nsecsElapsed();
        const qint64 waited = pollwait::waitedNs - m_lastWaited;
        const qint64 gap = now - m_last;
        const qint64 cpu = threadCpuNs();
        m_gaps.push_back({double(gap) / 1e6, double(m_last) / 1e6, double(std::max<qint64>(gap - waited, 0)) / 1e6,
            double(pollwait::lateNs - m_lastLate) / 1e6, double(cpu - m_lastCpu) / 1e6});
        m_last = now;
        m_lastCpu = cpu;
        m_lastWaited = pollwait::waitedNs;
        m_lastLate = pollwait::lateNs;
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_lastWaited = 0;
    qint64 m_lastLate = 0;
    qint64 m_lastCpu = 0;
    // A tick a millisecond adds up to megabytes in a long cycle: a vector's
    // growth would copy them all into fresh pages on this thread, a stall of
    // the meter's own making. A deque grows a small block at a time.
    std::deque<Gap> m_gaps;
};

struct Stalls {
    double longest = 0;
    std::size_t overFrame = 0;
};

Stalls summarise(const std::vector<double>& gaps)
{
    Stalls s;
    if (!gaps.empty()) {
        s.longest = gaps.front();
    }
    for (double gap : gaps) {
        if (gap > kFrameMs) {
            ++s.overFrame;
        }
    }
    return s;
}


// In the child: one catalog page of at least `bytes` of JSON, with stock for
// each of its items, and a wholesale feed of 300 accounts over three price
// lists of `perList` prices. Both are served as fixed answers to every
// request, so every cycle reads them whole. Says what it serves.
std::string seedLargeAnswers(fakebackend::FakeBackend& backend, int catalogBytes, int perList)
{
    // The generated items cost about 400 bytes each; find how many fill the page.
    backend.seedLargeCatalog(catalogBytes / 300);
    const std::vector<fakebackend::Json> all = backend.snapshot().catalog;
    std::size_t size = 0;
    std::size_t items = 0;
    while (items < all.size() && size < std::size_t(catalogBytes)) {
        size += all[items].dump().size() + 1;
        ++items;
    }
    // Stock for exactly the page's items.
    backend.seedLargeCatalog(int(items));
    fakebackend::Json page = {{"items", fakebackend::Json::array()}, {"total", items}, {"offset", 0}, {"version", 7},
        {"unchanged", false}};
    page["items"] = backend.snapshot().catalog;
    const std::string pageText = page.dump();
    backend.forceAnswer("GET", "/terminal/catalog", 200, pageText, -1);

    static const char* const kLists[] = {"pl_hotels", "pl_retail", "pl_bulk01"};
    fakebackend::Json accounts = fakebackend::Json::array();
    for (int i = 0; i < 300; ++i) {
        char id[32];
        char code[32];
        char phone[32];
        std::snprintf(id, sizeof id, "acc_%04d", i);
        std::snprintf(code, sizeof code, "BA-%04d", i);
        std::snprintf(phone, sizeof phone, "+9198450%05d", i);
        accounts.push_back({{"id", id}, {"customer_id", std::string("cus_") + (id + 4)}, {"account_code", code},
            {"legal_name", "Business customer " + std::to_string(i) + " Pvt Ltd"}, {"gstin", "29AAFFL1234K1Z2"},
            {"billing_state_code", "29"}, {"price_list_id", kLists[i % 3]}, {"credit_limit_minor", 5000000},
            {"credit_days", 15}, {"status", "active"}, {"hold_reason", nullptr},
            {"customer_name", "Customer " + std::to_string(i)}, {"phone", phone}});
    }
    fakebackend::Json lists = fakebackend::Json::array();
    fakebackend::Json prices = fakebackend::Json::array();
    for (int l = 0; l < 3; ++l) {
        lists.push_back({{"id", kLists[l]}, {"name", std::string("List ") + std::to_string(l + 1)}, {"prices_include_tax", l != 2}});
        for (int v = 0; v < perList; ++v) {
            char variant[32];
            std::snprintf(variant, sizeof variant, "var_%06d", v);
            prices.push_back({{"price_list_id", kLists[l]}, {"variant_id", variant}, {"min_qty", 1 + (v % 4) * 6},
                {"price_minor", 100000 + (v % 5000) * 10 + l}});
        }
    }
    const fakebackend::Json feed = {{"enabled", true}, {"version", "w-bench"}, {"unchanged", false}, {"accounts", accounts},
        {"price_lists", lists}, {"prices", prices}};
    const std::string feedText = feed.dump();
    backend.forceAnswer("GET", "/terminal/wholesale", 200, feedText, -1);
    // The terminal's own answer says wholesale is on.
    backend.update([](fakebackend::BackendState& s) { s.wholesale = {{"enabled", true}, {"version", "w-bench"}}; });

    char note[160];
    std::snprintf(note, sizeof note, "catalog page %.1f MB (%zu items), wholesale feed %.1f MB (300 accounts, %d prices)",
        double(pageText.size()) / 1e6, items, double(feedText.size()) / 1e6, 3 * perList);
    return note;
}

// An idle sleeper in a child process: every gap between its 1 ms sleeps
// longer than 5 ms, as "start-in-seconds length-in-ms" lines of the
// monotonic clock, written to a pipe read as the bench goes.
class MachinePauses {
public:
    // Before any thread exists.
    MachinePauses()
    {
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        m_pid = fork();
        if (m_pid == 0) {
            close(fds[0]);
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            const auto now = [] {
                timespec t{};
                clock_gettime(CLOCK_MONOTONIC, &t);
                return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
            };
            const timespec ms{0, 1000000};
            double last = now();
            for (;;) {
                nanosleep(&ms, nullptr);
                const double t = now();
                if (t - last > 0.005) {
                    char line[64];
                    const int n = std::snprintf(line, sizeof line, "%.6f %.3f\n", last, (t - last) * 1000.0);
                    if (write(fds[1], line, std::size_t(n)) != n) {
                        _exit(1);
                    }
                }
                last = t;
            }
        }
        close(fds[1]);
        m_fd = fds[0];
        fcntl(m_fd, F_SETFL, O_NONBLOCK);
    }
    ~MachinePauses()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
        }
        if (m_fd >= 0) {
            close(m_fd);
        }
    }
    MachinePauses(const MachinePauses&) = delete;
    MachinePauses& operator=(const MachinePauses&) = delete;

    // Takes in what the sleeper has written so far.
    void collect()
    {
        char buffer[4096];
        ssize_t n = 0;
        while (m_fd >= 0 && (n = read(m_fd, buffer, sizeof buffer)) > 0) {
            m_text.append(buffer, std::size_t(n));
        }
        std::size_t end = 0;
        while ((end = m_text.find('\n')) != std::string::npos) {
            double at = 0;
            double ms = 0;
            if (std::sscanf(m_text.c_str(), "%lf %lf", &at, &ms) == 2) {
                m_pauses.emplace_back(at, ms);
            }
            m_text.erase(0, end + 1);
        }
    }
    // The longest pause overlapping [from, from + ms] (seconds, ms).
    double within(double from, double ms) const
    {
        double longest = 0;
        for (const auto& [at, length] : m_pauses) {
            if (at < from + ms / 1000.0 && at + length / 1000.0 > from) {
                longest = std::max(longest, length);
            }
        }
        return longest;
    }
    double longestSince(double from) const
    {
        double longest = 0;
        for (const auto& [at, length] : m_pauses) {
            if (at >= from) {
                longest = std::max(longest, length);
            }
        }
        return longest;
    }

private:
    pid_t m_pid = -1;
    int m_fd = -1;
    std::string m_text;
    std::vector<std::pair<double, double>> m_pauses;
};

} // namespace

static int run(const bench::ServedBackend& served, MachinePauses& machine, int cycles);

int main(int argc, char** argv)
{
    // Before any thread exists: the child only serves.
    QStringList raw;
    for (int i = 0; i < argc; ++i) {
        raw << QString::fromLocal8Bit(argv[i]);
    }
    const int catalogBytes = bench::intArg(raw, QStringLiteral("--catalog-bytes"), 16'000'000);
    const int perList = bench::intArg(raw, QStringLiteral("--prices-per-list"), 100'000);
    const int cycles = std::max(bench::intArg(raw, QStringLiteral("--cycles"), 3), 1);
    bench::ServedBackend served = bench::serveInChild(
        [catalogBytes, perList](fakebackend::FakeBackend& backend) { return seedLargeAnswers(backend, catalogBytes, perList); });
    if (!served.started()) {
        std::fprintf(stderr, "the fake backend could not start\n");
        return 1;
    }
    MachinePauses machine;
    QCoreApplication app(argc, argv);
    // As the till sets it at start-up.
    pos::setAllocatorPolicy();
    std::printf("serving %s\n", served.note.c_str());
    const int status = run(served, machine, cycles);
    served.stop();
    return status;
}

static int run(const bench::ServedBackend& served, MachinePauses& machine, int cycles)
{
    bench::PairedTill till(served);
    const std::shared_ptr<BackendApi>& api = till.api;
    const std::shared_ptr<AppDb>& db = till.db;
    bench::QuietReporter& reporter = till.reporter;
    const HttpBackendOptions& options = till.options;

    SyncController sync(db, api, reporter, SystemClock::instance(), options.baseUrl);
    const bool timed = pollwait::install();
    StallMeter meter;
    double worst = 0;
    double worstBusy = 0;
    double worstLate = 0;
    double firstStart = -1;
    for (int i = 0; i < cycles; ++i) {
        // Every cycle pulls the feed again, as after a change of prices.
        const auto forget = [](Connection& c) { c.exec(QStringLiteral("UPDATE terminal_config SET wholesale_version = NULL")); };
        waitVoid(db->run(forget));
        idle(50);

        QElapsedTimer timer;
        meter.start();
        timer.start();
        waitVoid(sync.syncNow());
        const double cycleMs = double(timer.nsecsElapsed()) / 1e6;
        const Stalls during = summarise(meter.gaps());
        const double startedAt = meter.startedAt();
        if (firstStart < 0) {
            firstStart = startedAt;
        }
        const auto where = meter.longest(5);
        const double busyDuring = meter.longestBusy();
        const double lateDuring = meter.longestLate();
        meter.start();
        idle(500);
        const Stalls after = summarise(meter.gaps());
        const double afterAt = meter.startedAt();
        const auto afterWhere = meter.longest(1);
        const double busyAfter = meter.longestBusy();
        const double lateAfter = meter.longestLate();
        meter.stop();
        if (sync.state().offline) {
            std::fprintf(stderr, "the sync failed: %s\n", qPrintable(sync.state().lastError.value_or(QString())));
            return 1;
        }
        machine.collect();
        std::printf("cycle %d: %.2f s; stored %lld catalog items, %lld stock rows, %lld accounts, %lld list prices\n", i + 1,
            cycleMs / 1000.0, bench::tableRows(*db, "catalog_items"), bench::tableRows(*db, "stock_levels"),
            bench::tableRows(*db, "business_accounts"), bench::tableRows(*db, "price_list_prices"));
        std::printf(
            "  longest stall of the screen's thread during the cycle %.1f ms (%zu gaps over %.0f ms); longest busy %.1f ms\n",
            during.longest, during.overFrame, kFrameMs, busyDuring);
        std::printf("  cycle began at %.3f s of the monotonic clock; its longest stalls, as ms into the cycle:\n"
                    "   length (busy, on the processor, woken late, the machine's own pause)\n   ",
            startedAt);
        for (const StallMeter::Gap& gap : where) {
            std::printf(" %.0f: %.1f (%.1f, %.1f, %.1f, %.1f)", gap.startMs, gap.ms, gap.busyMs, gap.cpuMs, gap.lateMs,
                machine.within(startedAt + gap.startMs / 1000.0, gap.ms));
        }
        std::printf("\n");
        std::printf("  and in the half second after it %.1f ms (%zu gaps over %.0f ms); longest busy %.1f ms", after.longest,
            after.overFrame, kFrameMs, busyAfter);
        for (const StallMeter::Gap& gap : afterWhere) {
            std::printf("; the longest stall %.0f ms in (busy %.1f, on the processor %.1f, woken late %.1f, the machine's own "
                        "pause %.1f)",
                gap.startMs, gap.busyMs, gap.cpuMs, gap.lateMs, machine.within(afterAt + gap.startMs / 1000.0, gap.ms));
        }
        std::printf("\n");
        worst = std::max({worst, during.longest, after.longest});
        worstBusy = std::max({worstBusy, busyDuring, busyAfter});
        worstLate = std::max({worstLate, lateDuring, lateAfter});
    }
    std::printf("longest stall of the screen's thread over %d cycles: %.1f ms (target under %.0f ms)\n", cycles, worst, kFrameMs);
    if (timed) {
        std::printf(
            "longest the screen's thread was busy in one stall: %.1f ms (target under %.0f ms); the rest it waited in poll() "
            "to be woken\n",
            worstBusy, kFrameMs);
        std::printf("longest the system woke the screen's thread late, all told within one stall: %.1f ms\n", worstLate);
    } else {
        std::printf("the screen's thread's wait in poll() could not be timed: its event loop is not glib's\n");
    }
    machine.collect();
    std::printf("the machine's own longest pause meanwhile (an idle sleeper in another process): %.1f ms\n",
        machine.longestSince(firstStart));
    return 0;
}
