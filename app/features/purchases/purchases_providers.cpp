#include "features/purchases/purchases_providers.h"

#include "core/api/backend_api.h"
#include "core/db/terminal_config_provider.h"
#include "core/providers/clock_provider.h"
#include "features/gate/backend_provider.h"
#include "features/purchases/purchase_filter.h"
#include "features/purchases/purchase_json.h"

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
    QCoro::Task<Json> reading = api->purchases(std::move(query));
    const Json answer = co_await std::move(reading);
    PurchaseData data = PurchaseData::fromJson(answer);
    co_return data;
}

QCoro::Task<Purchase> readPurchaseDetail(std::shared_ptr<BackendApi> api, QString id)
{
    QCoro::Task<Json> reading = api->purchaseDetail(std::move(id));
    const Json answer = co_await std::move(reading);
    Purchase purchase = purchaseFromJson(answer);
    co_return purchase;
}

std::optional<QDateTime> purchasesLastSync(const TerminalConfigNotifier& terminal)
{
    const auto& row = *terminal.state().value;
    return row ? row->lastSyncAt : std::nullopt;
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
        // The last known row counts while the row reloads: only a row that
        // came with another sync time reads the list again.
        auto seen = std::make_shared<std::optional<std::optional<QDateTime>>>();
        if (terminal->state().value) {
            *seen = purchasesLastSync(*terminal);
        }
        QObject::connect(terminal.get(), &Notifier::changed, list.get(), [list = list.get(), terminal = terminal.get(), seen] {
            if (!terminal->state().value) {
                return;
            }
            const std::optional<QDateTime> at = purchasesLastSync(*terminal);
            if (*seen && **seen == at) {
                return;
            }
            const bool first = !seen->has_value();
            *seen = at;
            if (!first) {
                list->refresh();
            }
        });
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

} // namespace pos
