/*
 * Supplies the wholesale screens with two kinds of reads: back-office answers fetched through the
 * backend, and price lists taken from the till's own database. Each provider builds a
 * FetchNotifier around a small lambda, which starts one of the coroutines below whenever the
 * notifier asks for data. Backend answers are checked for their outer JSON shape before they are
 * passed on, so a wrong shape ends as an exception and not as empty data.
 */
#include "features/wholesale/wholesale_providers.h"

#include "core/api/backend_api.h"
#include "core/db/app_db.h"
#include "core/db/db_provider.h"
#include "core/providers/clock_provider.h"
#include "features/backoffice/back_office_json.h"
#include "features/backoffice/back_office_kit.h"
#include "features/gate/backend_read.h"
#include "utils/record_format_exception.h"

namespace pos {

namespace {

// Leaves the status key out entirely when none is chosen: no status with the text "rice" gives
// only q, while "open" with "rice" gives both status and q.
Json statusQueryJson(const StatusQuery& key)
{
    Json query = Json::object();
    if (key.first) {
        query["status"] = toStd(*key.first);
    }
    query["q"] = toStd(key.second); // blank entries are left out on the wire
    return query;
}

// Takes path and query by value because a coroutine's frame keeps its own copies of them, while
// references could dangle once the caller has returned. The container is a bare pointer and must
// outlive the read.
QCoro::Task<QList<Json>> readWholesaleRows(ProviderContainer* c, QString path, Json query)
{
    QCoro::Task<Json> asking = boRead(*c, path, query);
    // The request is moved in together with listRowsOf as its parser, so the shape check belongs
    // to reading the answer.
    QCoro::Task<QList<Json>> reading = readAnswer(std::move(asking), &listRowsOf);
    QList<Json> rows = co_await std::move(reading);
    co_return rows;
}

QCoro::Task<Json> readBusinessAccount(ProviderContainer* c, QString id)
{
    QCoro::Task<Json> reading = boGet(*c, QStringLiteral("/customer-accounts/") + BackendApi::pathSegment(id));
    Json answer = co_await std::move(reading);
    // Checks the outer shape only: an array or null throws here, but an object that lacks fields
    // passes through to the caller.
    if (!answer.is_object()) {
        throw RecordFormatException("the business customer's answer is not a JSON object");
    }
    co_return answer;
}

// The by-value shared pointer keeps the database alive in the coroutine's frame until the rows
// arrive.
QCoro::Task<QList<PriceListRow>> readLocalPriceLists(std::shared_ptr<AppDb> db)
{
    QCoro::Task<QList<PriceListRow>> reading = db->allPriceLists();
    QList<PriceListRow> rows = co_await std::move(reading);
    co_return rows;
}

QCoro::Task<ListPrices> readLocalListPrices(std::shared_ptr<AppDb> db, QString id)
{
    QCoro::Task<ListPrices> reading = db->listPrices(id);
    ListPrices prices = co_await std::move(reading);
    co_return prices;
}

std::shared_ptr<FetchNotifier<QList<Json>>> wholesaleRowsNotifier(ProviderContainer& c, QString path, Json query)
{
    std::shared_ptr<Clock> clock = c.read(clockProvider);
    // An ordinary lambda that calls a coroutine, not a coroutine itself: the arguments are copied
    // into the new frame, so a running read does not depend on this closure. Each call starts a
    // fresh read for the same path and query.
    auto fetch = [c = &c, path, query]() { return readWholesaleRows(c, path, query); };
    return std::make_shared<FetchNotifier<QList<Json>>>(*clock, fetch);
}

} // namespace

QList<Json> listRowsOf(const Json& answer)
{
    // An empty array passes and means that there are no rows; null or an object wrapped around the
    // rows throws.
    if (!answer.is_array()) {
        throw RecordFormatException("a list answer is not a JSON array");
    }
    return rowsOf(answer);
}

const ProviderFamily<StatusQuery, FetchNotifier<QList<Json>>> businessAccountsProvider{
    "businessAccountsProvider",
    [](ProviderContainer& c, const StatusQuery& key) {
        return wholesaleRowsNotifier(c, QStringLiteral("/customer-accounts"), statusQueryJson(key));
    },
};

const ProviderFamily<QString, FetchNotifier<Json>> businessAccountProvider{
    "businessAccountProvider",
    [](ProviderContainer& c, const QString& id) {
        std::shared_ptr<Clock> clock = c.read(clockProvider);
        auto fetch = [c = &c, id]() { return readBusinessAccount(c, id); };
        return std::make_shared<FetchNotifier<Json>>(*clock, fetch);
    },
};

const ProviderFamily<StatusQuery, FetchNotifier<QList<Json>>> wholesaleInvoicesProvider{
    "wholesaleInvoicesProvider",
    [](ProviderContainer& c, const StatusQuery& key) {
        return wholesaleRowsNotifier(c, QStringLiteral("/wholesale/invoices"), statusQueryJson(key));
    },
};

const ProviderFamily<QString, FetchNotifier<QList<Json>>> customerReceiptsProvider{
    "customerReceiptsProvider",
    [](ProviderContainer& c, const QString& q) {
        // Keyed by the search text alone, so the query has no status: "rice" asks with q set to
        // "rice".
        return wholesaleRowsNotifier(c, QStringLiteral("/customer-receipts"), Json{{"q", toStd(q)}});
    },
};

const Provider<FetchNotifier<QList<PriceListRow>>> localPriceListsProvider{
    "localPriceListsProvider",
    [](ProviderContainer& c) {
        auto [clock, db] = c.readAll(clockProvider, dbProvider);
        // Captures the database as a shared pointer, so the notifier can fetch again without going
        // back to the container.
        auto fetch = [db]() { return readLocalPriceLists(db); };
        return std::make_shared<FetchNotifier<QList<PriceListRow>>>(*clock, fetch);
    },
    true,
};

const ProviderFamily<QString, FetchNotifier<ListPrices>> localListPricesProvider{
    "localListPricesProvider",
    [](ProviderContainer& c, const QString& id) {
        auto [clock, db] = c.readAll(clockProvider, dbProvider);
        auto fetch = [db, id]() { return readLocalListPrices(db, id); };
        auto prices = std::make_shared<FetchNotifier<ListPrices>>(*clock, fetch);
        // Set before the notifier is returned, so no watcher gets it with retrying still on; the
        // other notifiers here keep their default.
        prices->setRetrying(false); // a failed read leaves the spinner
        return prices;
    },
};

} // namespace pos
