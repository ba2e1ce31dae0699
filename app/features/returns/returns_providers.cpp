/*
 * Supplies the returns page with its state and its backend reads: the till returns, the purchase
 * returns and a single return by id. Small notifiers hold the tab, the filter, the chosen row and
 * the booking version; a read that depends on one of them runs again when it changes. A list fetch
 * starts its request first, then hands it to readAnswer with the parser for the answer.
 */
#include "features/returns/returns_providers.h"

#include "core/providers/clock_provider.h"
#include "features/gate/backend_read.h"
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
    // Made in its own statement, before api is moved: as an argument of readAnswer it could be
    // evaluated after the move, when the pointer is already empty.
    QCoro::Task<Json> request = api->returns(query);
    return readAnswer(std::move(api), std::move(request), &ReturnsData::fromJson);
}

QCoro::Task<QList<PurchaseReturnRow>> fetchPurchaseReturns(std::shared_ptr<BackendApi> api, ReturnsQuery filter)
{
    QCoro::Task<Json> request = api->purchaseReturns(filter.period, filter.query);
    const auto read = [](const Json& object) {
        const detail::JsonReader r(object, "PurchaseReturns");
        return r.objects<PurchaseReturnRow>("purchase_returns", &PurchaseReturnRow::fromJson);
    };
    return readAnswer(std::move(api), std::move(request), read);
}

} // namespace

const Provider<ReturnsTabNotifier> returnsTabProvider = screenStateProvider<ReturnsTabNotifier>("returnsTabProvider");

const Provider<ReturnsQueryNotifier> returnsQueryProvider = screenStateProvider<ReturnsQueryNotifier>("returnsQueryProvider");

const Provider<SelectedReturnNotifier> selectedReturnProvider
    = screenStateProvider<SelectedReturnNotifier>("selectedReturnProvider");

const Provider<ReturnsVersion> returnsVersionProvider = stateProvider<ReturnsVersion>("returnsVersionProvider");

const Provider<ReturnsNotifier> returnsProvider{
    "returnsProvider",
    [](ProviderContainer& c) {
        ProviderWatch<ReturnsTabNotifier> tab = c.watch(returnsTabProvider);
        ProviderWatch<ReturnsQueryNotifier> query = c.watch(returnsQueryProvider);
        ProviderWatch<ReturnsVersion> version = c.watch(returnsVersionProvider);
        // Taken before the watches are moved into the notifier, which has to keep them as long as
        // it can fetch, because the closure below uses these pointers.
        const ReturnsTabNotifier* t = tab.get();
        const ReturnsQueryNotifier* q = query.get();
        // Tab and filter are read when the closure runs, not when the provider is built, so a
        // repeated read uses the current values.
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
    [](ProviderContainer& c) { return backendReadBy<QList<PurchaseReturnRow>>(c, returnsQueryProvider, &fetchPurchaseReturns); },
    true,
};

const ProviderFamily<QString, ReturnDetailNotifier> returnDetailProvider{
    "returnDetailProvider",
    [](ProviderContainer& c, const QString& id) {
        std::shared_ptr<ReturnDetailNotifier> n = backendRecord(c, id, &BackendApi::returnDetail, &TillReturn::fromJson);
        n->dependOn(c.watch(returnsVersionProvider));
        return n;
    },
};

} // namespace pos
