/*
 * Wires the supplier screens to the backend: two small states hold the search text and the chosen
 * supplier, and fetch notifiers read the list, one record, the bills and the payments. A fetch
 * builds its query, starts the request and hands the answer to a parser. The supplier list follows
 * the search state and completed syncs, while the bills and payments take their filters from the
 * family key, so another filter is another member.
 */
#include "features/purchases/suppliers_providers.h"

#include "core/api/backend_api.h"
#include "core/db/terminal_config_provider.h"
#include "core/providers/clock_provider.h"
#include "features/backoffice/back_office_json.h"
#include "features/backoffice/back_office_kit.h"
#include "features/gate/backend_read.h"
#include "features/purchases/read_again_on_sync.h"
#include "utils/json.h"

#include <QDateTime>
#include <QPointer>

namespace pos {

namespace {

QCoro::Task<SupplierList> readSupplierList(std::shared_ptr<BackendApi> api, QString text)
{
    SupplierQuery query;
    const QString q = text.trimmed();
    // A blank search leaves the field unset instead of sending an empty text.
    if (!q.isEmpty()) {
        query.q = q;
    }
    // supplierListFromJson requires the counts, so they have to be asked for on each read.
    query.counts = true;
    QCoro::Task<Json> asking = api->suppliers(std::move(query));
    // The text is captured by value because the parser runs when the answer arrives, after this
    // function has returned. It decides there which total is shown.
    const auto read = [text](const Json& object) { return supplierListFromJson(object, text); };
    return readAnswer(std::move(api), std::move(asking), read);
}

// The path and query are taken by value and live in the coroutine's frame. The container is only
// pointed to and must outlive the read.
QCoro::Task<QList<Json>> readSupplierRows(ProviderContainer* container, QString path, Json query)
{
    QCoro::Task<Json> asking = boRead(*container, std::move(path), std::move(query));
    // Anything but a list holds no rows.
    const auto read = [](const Json& list) { return list.is_array() ? rowsOf(list) : QList<Json>{}; };
    QCoro::Task<QList<Json>> reading = readAnswer(std::move(asking), read);
    QList<Json> rows = co_await std::move(reading);
    co_return rows;
}

} // namespace

const Provider<SupplierQueryNotifier> supplierQueryProvider{
    "supplierQueryProvider",
    [](ProviderContainer&) { return std::make_shared<SupplierQueryNotifier>(QString()); },
    true,
};

const Provider<SelectedSupplierNotifier> selectedSupplierProvider
    = screenStateProvider<SelectedSupplierNotifier>("selectedSupplierProvider");

const Provider<SupplierListNotifier> supplierListProvider{
    "supplierListProvider",
    [](ProviderContainer& c) {
        const auto [query, terminal, api, clock]
            = c.readAll(supplierQueryProvider, terminalConfigProvider, backendProvider, clockProvider);
        // Becomes null if the notifier is destroyed, in which case a later read uses a blank
        // search instead of a dangling pointer.
        const QPointer<SupplierQueryNotifier> queryRef = query.get();
        // The search text is looked up at each read, not fixed when the list is created, so a
        // refresh uses the current text.
        auto list = std::make_shared<SupplierListNotifier>(
            *clock, [api, queryRef] { return readSupplierList(api, queryRef ? queryRef->state() : QString()); });
        list->dependOn(query.get());
        // The callback holds a plain pointer, so it does not keep the list alive.
        readAgainOnNewSync(list.get(), terminal.get(), [list = list.get()] { list->refresh(); });
        return list;
    },
    true,
};

const ProviderFamily<QString, SupplierDetailNotifier> supplierDetailProvider{
    "supplierDetailProvider",
    [](ProviderContainer& c, const QString& id) {
        return backendRecord(c, id, &BackendApi::supplierDetail, [](const Json& o) { return supplierFromJson(o); });
    },
};

const ProviderFamily<SupplierBillsKey, SupplierRowsNotifier> supplierBillsProvider{
    "supplierBillsProvider",
    [](ProviderContainer& c, const SupplierBillsKey& key) {
        const std::shared_ptr<Clock> clock = c.read(clockProvider);
        // Blank values are dropped by the back-office read: no "limit" either.
        Json query = Json::object();
        // No chosen status becomes null, which counts as blank and is dropped, so bills of any
        // status are asked for.
        query["status"] = key.first ? Json(toStd(*key.first)) : Json();
        query["q"] = toStd(key.second);
        return std::make_shared<SupplierRowsNotifier>(
            *clock, [c = &c, query] { return readSupplierRows(c, QStringLiteral("/supplier-bills"), query); });
    },
};

const ProviderFamily<QString, SupplierRowsNotifier> supplierPaymentsProvider{
    "supplierPaymentsProvider",
    [](ProviderContainer& c, const QString& q) {
        const std::shared_ptr<Clock> clock = c.read(clockProvider);
        Json query = Json::object();
        query["q"] = toStd(q);
        // The query is copied into the callback, so each refresh repeats the same search.
        return std::make_shared<SupplierRowsNotifier>(
            *clock, [c = &c, query] { return readSupplierRows(c, QStringLiteral("/supplier-payments"), query); });
    },
};

} // namespace pos
