#include "features/purchases/purchases_providers.h"

#include "core/api/answer_worker.h"
#include "core/api/backend_api.h"
#include "core/db/terminal_config_provider.h"
#include "core/providers/clock_provider.h"
#include "features/gate/backend_provider.h"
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
    QCoro::Task<Json> asking = api->purchases(std::move(query));
    Json answer = co_await std::move(asking);
    QCoro::Task<PurchaseData> reading = readOnWorker(std::move(answer), &PurchaseData::fromJson);
    PurchaseData data = co_await std::move(reading);
    co_return data;
}

QCoro::Task<Purchase> readPurchaseDetail(std::shared_ptr<BackendApi> api, QString id)
{
    QCoro::Task<Json> reading = api->purchaseDetail(std::move(id));
    const Json answer = co_await std::move(reading);
    Purchase purchase = purchaseFromJson(answer);
    co_return purchase;
}

} // namespace

const Provider<SelectedPurchaseNotifier> selectedPurchaseProvider{
    "selectedPurchaseProvider",
    [](ProviderContainer&) { return std::make_shared<SelectedPurchaseNotifier>(); },
    true,
};

const Provider<PurchasesNotifier> purchasesProvider{
    "purchasesProvider",
    [](ProviderContainer& c) {
        const std::shared_ptr<PurchaseFilterNotifier> filter = c.read(purchaseFilterProvider);
        const std::shared_ptr<TerminalConfigNotifier> terminal = c.read(terminalConfigProvider);
        const std::shared_ptr<BackendApi> api = c.read(backendProvider);
        const std::shared_ptr<Clock> clock = c.read(clockProvider);
        const QPointer<PurchaseFilterNotifier> filterRef = filter.get();
        auto list = std::make_shared<PurchasesNotifier>(
            *clock, [api, filterRef] { return readPurchaseList(api, filterRef ? filterRef->state() : PurchaseFilter{}); });
        list->dependOn(filter.get());
        readAgainOnNewSync(list.get(), terminal.get(), [list = list.get()] { list->refresh(); });
        return list;
    },
    true,
};

const ProviderFamily<QString, PurchaseDetailNotifier> purchaseDetailProvider{
    "purchaseDetailProvider",
    [](ProviderContainer& c, const QString& id) {
        const std::shared_ptr<BackendApi> api = c.read(backendProvider);
        const std::shared_ptr<Clock> clock = c.read(clockProvider);
        return std::make_shared<PurchaseDetailNotifier>(*clock, [api, id] { return readPurchaseDetail(api, id); });
    },
};

void readPurchasesAgain(ProviderContainer& ref, const std::optional<QString>& purchaseId)
{
    if (ref.exists(purchasesProvider)) {
        ref.read(purchasesProvider)->refresh();
    }
    if (purchaseId && ref.exists(purchaseDetailProvider(*purchaseId))) {
        ref.read(purchaseDetailProvider(*purchaseId))->refresh();
    }
}

} // namespace pos
