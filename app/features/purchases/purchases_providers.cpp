/*
 * Wires up the state behind the purchases page: the chosen order, the filtered list and the detail
 * of single orders. The list's notifier gets a closure that looks up the filter at each fetch, so
 * a plain refresh picks up the latest choice. Filter changes and new syncs trigger it from inside
 * the provider, and readPurchasesAgain does so from outside.
 */
#include "features/purchases/purchases_providers.h"

#include "core/api/backend_api.h"
#include "core/db/terminal_config_provider.h"
#include "core/providers/clock_provider.h"
#include "features/gate/backend_read.h"
#include "features/purchases/purchase_filter.h"
#include "features/purchases/purchase_json.h"
#include "features/purchases/read_again_on_sync.h"

#include <QDateTime>
#include <QPointer>

namespace pos {

namespace {

QCoro::Task<PurchaseData> readPurchaseList(std::shared_ptr<BackendApi> api, PurchaseFilter filter)
{
    PurchaseQuery query;
    query.q = filter.query;
    query.stock = filter.stock;
    query.period = filter.period;
    // The request is started in its own statement because argument order within one call is not
    // fixed: api could already be moved from when purchases is called on it.
    QCoro::Task<Json> asking = api->purchases(std::move(query));
    return readAnswer(std::move(api), std::move(asking), &PurchaseData::fromJson);
}

} // namespace

const Provider<SelectedPurchaseNotifier> selectedPurchaseProvider
    = screenStateProvider<SelectedPurchaseNotifier>("selectedPurchaseProvider");

const Provider<PurchasesNotifier> purchasesProvider{
    "purchasesProvider",
    [](ProviderContainer& c) {
        const auto [filter, terminal, api, clock]
            = c.readAll(purchaseFilterProvider, terminalConfigProvider, backendProvider, clockProvider);
        // The QPointer turns null if the filter notifier is destroyed first; a later fetch then
        // uses the default filter instead of a dangling pointer.
        const QPointer<PurchaseFilterNotifier> filterRef = filter.get();
        auto list = std::make_shared<PurchasesNotifier>(
            *clock, [api, filterRef] { return readPurchaseList(api, filterRef ? filterRef->state() : PurchaseFilter{}); });
        list->dependOn(filter.get());
        // The callback holds a raw pointer on purpose. The connection belongs to the list and ends
        // with it, whereas a shared pointer stored there would keep the list alive through itself.
        readAgainOnNewSync(list.get(), terminal.get(), [list = list.get()] { list->refresh(); });
        return list;
    },
    true,
};

const ProviderFamily<QString, PurchaseDetailNotifier> purchaseDetailProvider{
    "purchaseDetailProvider",
    [](ProviderContainer& c, const QString& id) {
        return backendRecord(c, id, &BackendApi::purchaseDetail, [](const Json& o) { return purchaseFromJson(o); });
    },
};

void readPurchasesAgain(ProviderContainer& ref, const std::optional<QString>& purchaseId)
{
    // Existence is tested first so that a write refreshes only what is already kept.
    if (ref.exists(purchasesProvider)) {
        ref.read(purchasesProvider)->refresh();
    }
    if (purchaseId && ref.exists(purchaseDetailProvider(*purchaseId))) {
        ref.read(purchaseDetailProvider(*purchaseId))->refresh();
    }
}

} // namespace pos
