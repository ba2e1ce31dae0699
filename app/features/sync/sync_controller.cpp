#include "features/sync/sync_controller.h"

#include "core/api/backend_api.h"
#include "core/api/device_reporter.h"
#include "core/db/app_db.h"
#include "features/sync/connectivity.h"
#include "features/sync/describe_sync_error.h"
#include "features/sync/packed_catalog_items.h"
#include "utils/clock.h"
#include "utils/freed_memory.h"
#include "utils/json.h"
#include "utils/record_format_exception.h"
#include "utils/work_pool.h"

#include <QCoroSignal>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <algorithm>
#include <tuple>
#include <vector>

namespace pos {

namespace {

// Thrown inside a cycle whose controller has gone: it stops at once.
struct Disposed { };

// Shared by every request that arrived during one running cycle.
struct Waiter {
    Notifier done;
    bool completed = false;

    void complete()
    {
        if (!completed) {
            completed = true;
            emit done.changed();
        }
    }
};

// Rows pulled page by page, each page kept as it came: joining them on the
// screen's thread would copy every row again at each page. They are walked
// where they are stored, never joined: a copy of every row would stand
// beside the pages while the cycle writes.
template <class T>
struct PulledPages {
    std::vector<QList<T>> pages;

    void add(QList<T> page) { pages.push_back(std::move(page)); }
    qsizetype size() const
    {
        qsizetype n = 0;
        for (const QList<T>& page : pages) {
            n += page.size();
        }
        return n;
    }
    // Every row in order.
    void forEach(const std::function<void(const T&)>& visit) const
    {
        for (const QList<T>& page : pages) {
            for (const T& row : page) {
                visit(row);
            }
        }
    }
};

struct CatalogResult {
    PackedCatalogItems items;
    qint64 version = 0;
};

struct StockResult {
    bool full = false;
    PulledPages<StockLevel> levels;
    QDateTime nextSince;
};

const QString kNotAccepted = QStringLiteral("The server did not accept this bill.");
// A stock answer or feed this large is worth giving its memory back after.
constexpr qsizetype kManyStockRows = 10000;
const QString kUnreadable = QStringLiteral("The till could not read this bill's saved record, so it was not sent.");

// What a cycle pulled to store. Freeing a large catalog or feed, row by row
// and string by string, takes many frames: it is let go on a worker,
// however the cycle ends, and after a large pull the freed memory is given
// back to the system from there.
struct PulledRows {
    std::optional<CatalogResult> catalog;
    StockResult stock;
    WholesaleFeed feed;

    PulledRows() = default;
    PulledRows(const PulledRows&) = delete;
    PulledRows& operator=(const PulledRows&) = delete;
    ~PulledRows()
    {
        const bool much = catalog.has_value() || stock.levels.size() >= kManyStockRows || feed.prices.size() >= kManyStockRows;
        auto rows = std::make_tuple(std::move(catalog), std::move(stock.levels.pages), std::move(feed));
        auto drop = [rows = std::move(rows), much]() mutable {
            {
                const auto gone = std::move(rows);
            }
            if (much) {
                giveBackFreedMemory();
            }
        };
        WorkPool::bulk().start(std::move(drop));
    }
};

} // namespace

struct SyncController::Shared {
    Shared(std::shared_ptr<AppDb> d, std::shared_ptr<BackendApi> a, DeviceReporter& r, const Clock& c, QString base, SyncHooks h,
        SyncController* owner) :
        db(std::move(d)), api(std::move(a)), reporter(r), clock(c), baseAddress(std::move(base)), hooks(std::move(h)), self(owner)
    {
    }

    std::shared_ptr<AppDb> db;
    std::shared_ptr<BackendApi> api;
    DeviceReporter& reporter;
    const Clock& clock;
    QString baseAddress;
    SyncHooks hooks;
    QPointer<SyncController> self;

    bool disposed = false;
    bool running = false;
    bool followUp = false;
    std::shared_ptr<Waiter> waiter;
    // Heartbeat memory: in memory only, so every start sends one.
    std::optional<QDateTime> lastHeartbeat;
    std::optional<std::pair<qint64, qint64>> lastCounts; // refused, unsent

    void alive() const
    {
        if (disposed) {
            throw Disposed{};
        }
    }
    void publish(SyncStatus next)
    {
        if (!disposed && self && !(self->state() == next)) {
            self->setState(std::move(next));
        }
    }
    void release()
    {
        followUp = false;
        if (auto w = std::exchange(waiter, nullptr)) {
            w->complete();
        }
    }
};

namespace {

using Shared = SyncController::Shared;

QCoro::Task<void> waitFor(std::shared_ptr<Waiter> waiter)
{
    if (!waiter->completed) {
        co_await qCoro(&waiter->done, &Notifier::changed);
    }
}

// How many pages a pull may take: far more than an honest backend needs for
// `rows` at the first page's size, and still an end when it never stops.
qint64 pageLimit(qint64 rows, qint64 firstPageSize)
{
    const qint64 size = std::max<qint64>(firstPageSize, 1);
    const qint64 pages = std::max<qint64>(rows, 1) / size + (std::max<qint64>(rows, 1) % size ? 1 : 0);
    return SyncController::kPageLimitFactor * pages;
}

// None when the local catalog is current, or changed while it was read.
QCoro::Task<std::optional<CatalogResult>> pullCatalog(BackendApi& api, std::optional<qint64> knownVersion)
{
    CatalogResult result;
    std::optional<qint64> total;
    std::optional<qint64> version;
    qint64 offset = 0;
    qint64 pages = 0;
    qint64 limit = 0;
    QSet<qint64> offsets;
    for (;;) {
        CatalogPage page = co_await api.catalog(offset == 0 ? knownVersion : std::nullopt, offset);
        const qint64 count = page.items.size();
        if (pages == 0) {
            total = page.total;
            if (!page.unchanged && total && *total > SyncController::kMaxCatalogItems) {
                throw RecordFormatException(
                    QStringLiteral("the server's catalog of %1 items is more than the %2 a till can hold")
                        .arg(*total)
                        .arg(SyncController::kMaxCatalogItems)
                        .toStdString());
            }
            limit = pageLimit(page.total.value_or(0), count);
        }
        ++pages;
        if (page.unchanged) {
            co_return std::nullopt;
        }
        if (!version) {
            version = page.version;
        } else if (page.version != *version) {
            // The catalog changed while it was read: keep the old one this cycle.
            co_return std::nullopt;
        }
        if (offsets.contains(page.offset)) {
            throw RecordFormatException(QStringLiteral("the server sent catalog offset %1 twice, so its pages would never end")
                                            .arg(page.offset)
                                            .toStdString());
        }
        offsets.insert(page.offset);
        // Packed on the bulk pool, where the page's items are also let go.
        auto pack = [rows = std::move(page.items)] {
            PackedCatalogItems packed;
            packed.add(rows);
            return packed;
        };
        QCoro::Task<PackedCatalogItems> packing = WorkPool::bulk().run(std::move(pack));
        PackedCatalogItems packed = co_await std::move(packing);
        result.items.append(std::move(packed));
        if (!page.total || page.offset + count >= *page.total || count == 0) {
            break;
        }
        offset += count;
        if (total && offset >= *total) {
            throw RecordFormatException(QStringLiteral("the server's catalog pages go on past the %1 items it gave as the total")
                                            .arg(*total)
                                            .toStdString());
        }
        if (pages >= limit) {
            throw RecordFormatException(
                QStringLiteral("the server's catalog pages did not end after %1 pages").arg(pages).toStdString());
        }
    }
    result.version = *version;
    std::optional<CatalogResult> out = std::move(result);
    co_return out;
}

// The catalog's size bounds how many pages of stock an honest backend
// sends: `rows` when this cycle pulled the catalog, else the stored one's,
// read only when a second page is asked for.
QCoro::Task<StockResult> pullStock(
    BackendApi& api, AppDb& db, TerminalConfig config, QDateTime now, std::optional<qint64> rows)
{
    StockResult result;
    result.full
        = !config.stockSince || !config.stockFullAt || config.stockFullAt->secsTo(now) > SyncController::kFullStockEverySecs;
    const std::optional<QDateTime> since = result.full ? std::nullopt : config.stockSince;
    std::optional<QString> cursor;
    QSet<QString> cursors;
    qint64 pages = 0;
    qint64 limit = 0;
    do {
        StockPage page = co_await api.stock(cursor, since);
        if (pages == 0) {
            result.nextSince = page.nextSince;
            if (page.nextCursor) {
                if (!rows) {
                    rows = co_await db.catalogSize();
                }
                limit = pageLimit(*rows, page.items.size());
            }
        }
        ++pages;
        result.levels.add(std::move(page.items));
        cursor = page.nextCursor;
        if (cursor) {
            if (cursors.contains(*cursor)) {
                throw RecordFormatException(
                    QStringLiteral("the server sent stock cursor \"%1\" twice, so its pages would never end")
                        .arg(*cursor)
                        .toStdString());
            }
            cursors.insert(*cursor);
            if (pages >= limit) {
                throw RecordFormatException(
                    QStringLiteral("the server's stock pages did not end after %1 pages").arg(pages).toStdString());
            }
        }
    } while (cursor);
    co_return result;
}

QCoro::Task<void> heartbeatIfDue(std::shared_ptr<Shared> s)
{
    const QueueReport report = co_await s->db->queueReport();
    s->alive();
    const QDateTime now = s->clock.now();
    const std::pair<qint64, qint64> counts{report.refused, report.unsent};
    const bool due
        = !s->lastHeartbeat || s->lastCounts != counts || s->lastHeartbeat->secsTo(now) >= SyncController::kHeartbeatEverySecs;
    if (!due) {
        co_return;
    }
    try {
        Json body = co_await s->reporter.collect();
        body["unsent_bills"] = report.unsent;
        body["refused_bills"] = report.refused;
        if (report.oldest) {
            body["oldest_unsent_at"] = toStd(report.oldest->toUTC().toString(Qt::ISODate));
        }
        co_await s->api->heartbeat(std::move(body));
        s->lastHeartbeat = now;
        s->lastCounts = counts;
    } catch (...) {
        // Tried again at the next cycle: nothing was remembered.
    }
}

// Sends the pending entries and stores the answer in one transaction:
// accepted entries become sent with their answers, refused ones rejected,
// unmentioned ones get one more attempt. An entry whose payload is not a
// sale record is set aside as refused before anything is sent, so one
// damaged entry never holds back the rest.
QCoro::Task<void> upload(std::shared_ptr<Shared> s, QList<OutboxEntry> pending)
{
    const std::shared_ptr<AppDb> db = s->db;
    const std::shared_ptr<BackendApi> api = s->api;

    QList<OutboxEntry> readable;
    QMap<qint64, QString> unreadable;
    std::vector<Json> sales;
    QList<std::optional<QString>> eventIds;
    sales.reserve(std::size_t(pending.size()));
    for (const OutboxEntry& entry : pending) {
        Json payload;
        try {
            payload = parseJson(toStd(entry.payloadJson), "payload_json");
        } catch (const RecordFormatException&) {
            payload = Json(Json::value_t::discarded);
        }
        if (payload.is_discarded() || !payload.is_object()) {
            unreadable.insert(entry.id, kUnreadable);
            continue;
        }
        const auto id = payload.find("event_id");
        eventIds.append(id != payload.end() && id->is_string() ? std::optional(toQt(id->get<std::string>())) : std::nullopt);
        sales.push_back(std::move(payload));
        readable.append(entry);
    }
    if (!unreadable.isEmpty()) {
        co_await db->markRejected(unreadable);
        s->alive();
    }
    if (readable.isEmpty()) {
        co_return;
    }

    // Read before the wait: a controller disposed meanwhile may take its
    // clock along, and the answer is still stored.
    const QDateTime now = s->clock.now();
    const QList<SaleUploadResult> results = co_await api->uploadSales(std::move(sales));
    QHash<QString, SaleUploadResult> byEvent;
    for (const SaleUploadResult& r : results) {
        if (r.eventId) {
            byEvent.insert(*r.eventId, r); // a later answer for the same id wins
        }
    }
    QList<qint64> accepted;
    QMap<qint64, SaleAnswer> answers;
    QMap<qint64, QString> refusals;
    QList<qint64> missing;
    for (qsizetype i = 0; i < readable.size(); ++i) {
        const qint64 id = readable[i].id;
        const auto found = eventIds[i] ? byEvent.constFind(*eventIds[i]) : byEvent.constEnd();
        if (found == byEvent.constEnd()) {
            missing.append(id);
        } else if (found->accepted) {
            accepted.append(id);
            answers.insert(id, SaleAnswer{found->orderNumber, found->flags});
        } else {
            refusals.insert(id, found->message && !found->message->isEmpty() ? *found->message : kNotAccepted);
        }
    }
    const auto record = [&accepted, &answers, &refusals, &missing, now](Connection& c) {
        if (!refusals.isEmpty()) {
            OutboxStore::markRejectedIn(c, refusals, now);
        }
        if (!missing.isEmpty()) {
            OutboxStore::bumpAttemptsIn(c, missing);
        }
        if (!accepted.isEmpty()) {
            OutboxStore::markSentIn(c, accepted, now);
            OutboxStore::saveAnswersIn(c, answers);
        }
    };
    co_await db->transaction(record);
    s->alive();
}

QCoro::Task<void> cycle(std::shared_ptr<Shared> s)
{
    // Held for the whole cycle, so a disposal cannot pull them away mid-step.
    const std::shared_ptr<AppDb> db = s->db;
    const std::shared_ptr<BackendApi> api = s->api;

    const std::optional<TerminalConfig> config = co_await db->getConfig();
    s->alive();
    if (!config) {
        co_return; // not paired: nothing to do
    }

    // Upload. What the backend answered is stored as soon as it is read, on
    // its own: a pull failing later never makes an accepted sale look unsent.
    const QList<OutboxEntry> pending = co_await db->pendingOutbox();
    s->alive();
    if (!pending.isEmpty()) {
        co_await upload(s, pending);
    }

    const TerminalInfo me = co_await api->me();
    s->alive();
    // Once the backend answers: an exchange the office booked meanwhile has
    // its replacement sale stored before the lists read again.
    if (s->hooks.settleReturns) {
        co_await s->hooks.settleReturns();
        s->alive();
    }
    if (s->hooks.settleOfficeWrites) {
        co_await s->hooks.settleOfficeWrites();
        s->alive();
    }
    const CashierSync cashiers = co_await api->cashiers();
    s->alive();
    // Let go as soon as stored, before the catalog's watchers read it back.
    auto held = std::make_unique<PulledRows>();
    PulledRows& pulled = *held;
    pulled.catalog = co_await pullCatalog(*api, config->catalogVersion);
    s->alive();
    const std::optional<CatalogResult>& catalog = pulled.catalog;
    // The stock pull's page limit follows the real size of the catalog, never
    // a total the backend may overstate.
    const std::optional<qint64> rows = catalog ? std::optional<qint64>(catalog->items.size()) : std::nullopt;
    pulled.stock = co_await pullStock(*api, *db, *config, s->clock.now(), rows);
    s->alive();
    const StockResult& stock = pulled.stock;
    if (me.wholesale) {
        pulled.feed = co_await api->wholesaleFeed(config->wholesaleVersion);
        s->alive();
    }
    const WholesaleFeed& feed = pulled.feed;
    // A business that switched wholesale off gets the empty feed once.
    const bool applyFeed = feed.enabled || config->wholesaleVersion.has_value();
    // A large pull's decoded answers are freed by now but kept by the
    // allocator of the workers that read them, where the store, on the
    // database's thread, cannot reuse them: given back before it starts.
    if (catalog || stock.levels.size() >= kManyStockRows || feed.prices.size() >= kManyStockRows) {
        giveBackFreedMemory();
    }

    const QDateTime now = s->clock.now();
    const QString installId = config->installId;
    const QDateTime pairedAt = config->pairedAt;
    const auto storeParts = [&pulled, &catalog, &stock, &feed, applyFeed, &cashiers, &me, &installId, &pairedAt,
                                now](Connection& c) {
        OutboxStore::scrubOldPayloadsIn(c, now);
        if (catalog) {
            const CatalogStore::CatalogItemWalk items
                = [&catalog](const std::function<void(const CatalogItem&)>& visit) { catalog->items.forEach(visit); };
            CatalogStore::replaceCatalogIn(c, items, catalog->version);
            // Written and never read again, whether or not the rest commits:
            // the packs go before the stock is written beside the catalog.
            pulled.catalog->items = PackedCatalogItems();
        }
        const CatalogStore::StockLevelWalk levels
            = [&stock](const std::function<void(const StockLevel&)>& visit) { stock.levels.forEach(visit); };
        CatalogStore::applyStockIn(c, levels, stock.full, stock.nextSince, now);
        if (applyFeed) {
            WholesaleStore::applyWholesaleIn(c, feed);
        }
        CashierStore::replaceCashiersIn(c, cashiers.cashiers);
        TerminalConfigStore::saveTerminalIn(c, me, installId, now, pairedAt);
    };
    // A failure anywhere undoes the whole store, so its parts take no
    // savepoints of their own. A savepoint keeps every page it changes in
    // memory until it ends, which for a large catalog and wholesale feed
    // is most of the till's memory.
    // A pass of its own on the bulk pool: the database's thread stays at
    // normal priority for the cashier's saves.
    const auto store = [&storeParts](Connection& c) { c.withoutSavepoints([&] { storeParts(c); }); };
    co_await db->bulkTransaction(store);
    held.reset();
    s->alive();

    if (s->hooks.refreshLogo) {
        co_await s->hooks.refreshLogo();
        s->alive();
    }
    if (s->hooks.checkRelease) {
        co_await s->hooks.checkRelease();
        s->alive();
    }
    if (s->hooks.signedInCashier && s->hooks.logout) {
        if (const std::optional<QString> cashier = s->hooks.signedInCashier()) {
            const bool listed = std::any_of(
                cashiers.cashiers.begin(), cashiers.cashiers.end(), [&](const ServerCashier& c) { return c.id == *cashier; });
            if (!listed) {
                s->hooks.logout();
            }
        }
    }
    if (s->hooks.clearBlock) {
        s->hooks.clearBlock();
    }
    co_await heartbeatIfDue(s);
}

QCoro::Task<void> evaluate(std::shared_ptr<Shared> s)
{
    if (s->disposed) {
        co_return;
    }
    std::optional<TerminalConfig> config;
    try {
        config = co_await s->db->getConfig();
    } catch (...) {
        co_return; // the next check tries again
    }
    if (s->disposed || !s->self || !config) {
        co_return;
    }
    const QDateTime reference = config->lastSyncAt.value_or(config->pairedAt);
    const bool expired = reference.secsTo(s->clock.now()) > SyncController::kGraceSecs;
    if (expired != s->self->state().graceExpired) {
        s->publish(s->self->state().copyWith(std::nullopt, std::nullopt, expired));
    }
}

QCoro::Task<void> request(std::shared_ptr<Shared> s)
{
    if (s->disposed) {
        co_return;
    }
    if (s->running) {
        s->followUp = true;
        if (!s->waiter) {
            s->waiter = std::make_shared<Waiter>();
        }
        co_await waitFor(s->waiter);
        co_return;
    }
    s->running = true;
    if (s->self) {
        s->publish(s->self->state().copyWith(true));
    }
    std::optional<QString> error;
    bool disposed = false;
    try {
        co_await cycle(s);
    } catch (const Disposed&) {
        disposed = true;
    } catch (...) {
        error = describeSyncError(std::current_exception(), s->baseAddress);
    }
    s->running = false;
    if (disposed || s->disposed || !s->self) {
        s->release();
        co_return;
    }
    s->publish(s->self->state().copyWith(false, error.has_value(), std::nullopt, error, !error));
    co_await evaluate(s);
    if (s->followUp && !s->disposed) {
        s->followUp = false;
        std::shared_ptr<Waiter> taken = std::exchange(s->waiter, nullptr);
        co_await request(s);
        if (taken) {
            taken->complete();
        }
    } else {
        s->release();
    }
}

QCoro::Task<void> startUp(std::shared_ptr<Shared> s)
{
    co_await evaluate(s);
    co_await request(s);
}

} // namespace

SyncController::SyncController(std::shared_ptr<AppDb> db, std::shared_ptr<BackendApi> api, DeviceReporter& reporter,
    const Clock& clock, QString baseAddress, SyncHooks hooks, std::shared_ptr<Connectivity> connectivity) :
    m_shared(
        std::make_shared<Shared>(std::move(db), std::move(api), reporter, clock, std::move(baseAddress), std::move(hooks), this))
{
    m_cycleTimer = clock.timer(kCycleEvery, TimerMode::Repeating, this, [this] { syncNow(); });
    m_statusTimer = clock.timer(kStatusEvery, TimerMode::Repeating, this, [s = m_shared] {
        if (!s->running && !s->disposed && s->hooks.checkStatus) {
            s->hooks.checkStatus();
        }
    });
    m_graceTimer = clock.timer(kGraceEvery, TimerMode::Repeating, this, [this] { evaluateGrace(); });
    m_kickoff = clock.timer(std::chrono::milliseconds(0), TimerMode::SingleShot, this, [s = m_shared] { startUp(s); });
    m_connectivity = std::move(connectivity);
}

SyncController::~SyncController()
{
    m_shared->disposed = true;
    m_kickoff.reset();
    m_cycleTimer.reset();
    m_statusTimer.reset();
    m_graceTimer.reset();
    if (m_connectivity) {
        QObject::disconnect(m_connectivity.get(), nullptr, this, nullptr);
    }
    // A cycle in flight completes its waiters when it stops; with none
    // running, nobody is waiting.
    if (!m_shared->running) {
        m_shared->release();
    }
}

void SyncController::start()
{
    m_cycleTimer->start();
    m_statusTimer->start();
    m_graceTimer->start();
    if (m_connectivity) {
        connect(m_connectivity.get(), &Connectivity::changed, this, [this](const QStringList& kinds) {
            if (!kinds.contains(QStringLiteral("none"))) {
                syncNow();
            }
        });
    }
    m_kickoff->start();
}

QCoro::Task<void> SyncController::syncNow() { return request(m_shared); }

QCoro::Task<void> SyncController::refreshIfStale()
{
    std::shared_ptr<Shared> s = m_shared;
    std::optional<TerminalConfig> config;
    try {
        config = co_await s->db->getConfig();
    } catch (...) {
    }
    // Disposed meanwhile: the clock may be gone with the container.
    if (s->disposed) {
        co_return;
    }
    if (config && config->lastSyncAt && config->lastSyncAt->secsTo(s->clock.now()) < kStaleSecs) {
        co_return;
    }
    co_await request(s);
}

QCoro::Task<void> SyncController::evaluateGrace() { return evaluate(m_shared); }

bool SyncController::isRunning() const { return m_shared->running; }

} // namespace pos
