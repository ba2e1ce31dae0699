#include "features/returns/returns_providers.h"

#include "core/api/answer_worker.h"
#include "core/providers/clock_provider.h"
#include "features/gate/backend_provider.h"
#include "utils/json_reader.h"

namespace pos {

namespace {

QCoro::Task<ReturnsData> fetchTillReturns(std::shared_ptr<BackendApi> api, QString tab, ReturnsQuery filter)
{
    ReturnQuery query;
    // The purchase tab still reads the till returns, for the other tabs'
    // counts.
    if (tab != QLatin1String("purchase")) {
        query.kind = tab;
    }
    query.period = filter.period;
    query.q = filter.query;
    QCoro::Task<Json> request = api->returns(query);
    Json answer = co_await std::move(request);
    QCoro::Task<ReturnsData> reading = readOnWorker(std::move(answer), &ReturnsData::fromJson);
    ReturnsData data = co_await std::move(reading);
    co_return data;
}

QCoro::Task<QList<PurchaseReturnRow>> fetchPurchaseReturns(std::shared_ptr<BackendApi> api, ReturnsQuery filter)
{
    QCoro::Task<Json> request = api->purchaseReturns(filter.period, filter.query);
    Json answer = co_await std::move(request);
    const auto read = [](const Json& object) {
        const detail::JsonReader r(object, "PurchaseReturns");
        return r.objects<PurchaseReturnRow>("purchase_returns", &PurchaseReturnRow::fromJson);
    };
    QCoro::Task<QList<PurchaseReturnRow>> reading = readOnWorker(std::move(answer), read);
    QList<PurchaseReturnRow> rows = co_await std::move(reading);
    co_return rows;
}

QCoro::Task<TillReturn> fetchTillReturn(std::shared_ptr<BackendApi> api, QString id)
{
    QCoro::Task<Json> request = api->returnDetail(id);
    const Json answer = co_await std::move(request);
    TillReturn found = TillReturn::fromJson(answer);
    co_return found;
}

} // namespace

const Provider<ReturnsTabNotifier> returnsTabProvider{
    "returnsTabProvider",
    [](ProviderContainer&) { return std::make_shared<ReturnsTabNotifier>(); },
    true,
};

const Provider<ReturnsQueryNotifier> returnsQueryProvider{
    "returnsQueryProvider",
    [](ProviderContainer&) { return std::make_shared<ReturnsQueryNotifier>(); },
    true,
};

const Provider<SelectedReturnNotifier> selectedReturnProvider{
    "selectedReturnProvider",
    [](ProviderContainer&) { return std::make_shared<SelectedReturnNotifier>(); },
    true,
};

const Provider<ReturnsVersion> returnsVersionProvider{
    "returnsVersionProvider",
    [](ProviderContainer&) { return std::make_shared<ReturnsVersion>(); },
};

const Provider<ReturnsNotifier> returnsProvider{
    "returnsProvider",
    [](ProviderContainer& c) {
        ProviderWatch<ReturnsTabNotifier> tab = c.watch(returnsTabProvider);
        ProviderWatch<ReturnsQueryNotifier> query = c.watch(returnsQueryProvider);
        ProviderWatch<ReturnsVersion> version = c.watch(returnsVersionProvider);
        const ReturnsTabNotifier* t = tab.get();
        const ReturnsQueryNotifier* q = query.get();
        auto n = std::make_shared<ReturnsNotifier>(
            *c.read(clockProvider), [&c, t, q] { return fetchTillReturns(c.read(backendProvider), t->state(), q->state()); });
        n->dependOn(std::move(tab));
        n->dependOn(std::move(query));
        n->dependOn(std::move(version));
        return n;
    },
    true,
};

const Provider<PurchaseReturnsNotifier> purchaseReturnsProvider{
    "purchaseReturnsProvider",
    [](ProviderContainer& c) {
        ProviderWatch<ReturnsQueryNotifier> query = c.watch(returnsQueryProvider);
        const ReturnsQueryNotifier* q = query.get();
        auto n = std::make_shared<PurchaseReturnsNotifier>(
            *c.read(clockProvider), [&c, q] { return fetchPurchaseReturns(c.read(backendProvider), q->state()); });
        n->dependOn(std::move(query));
        return n;
    },
    true,
};

const ProviderFamily<QString, ReturnDetailNotifier> returnDetailProvider{
    "returnDetailProvider",
    [](ProviderContainer& c, const QString& id) {
        ProviderWatch<ReturnsVersion> version = c.watch(returnsVersionProvider);
        auto n = std::make_shared<ReturnDetailNotifier>(
            *c.read(clockProvider), [&c, id] { return fetchTillReturn(c.read(backendProvider), id); });
        n->dependOn(std::move(version));
        return n;
    },
};

} // namespace pos
