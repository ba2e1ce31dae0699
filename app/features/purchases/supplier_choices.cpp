/*
 * Asks the backend for suppliers with status "active" and turns the answer into pairs of id and
 * label for a form to offer. The parsing is apart from the request, so it also works on an answer
 * already in hand.
 */
#include "features/purchases/supplier_choices.h"

#include "core/api/backend_api.h"
#include "features/backoffice/back_office_json.h"
#include "features/gate/backend_provider.h"
#include "features/purchases/goods_in_plan.h"

namespace pos {

QList<SupplierChoice> supplierChoices(const Json& answer)
{
    QList<SupplierChoice> choices;
    for (const Json& row : rowsOf(answer, QStringLiteral("suppliers"))) {
        choices.append({detail::goodsInText(row, "id"),
            detail::goodsInText(row, "name") + QStringLiteral(" (") + detail::goodsInText(row, "code") + QLatin1Char(')')});
    }
    return choices;
}

QCoro::Task<QList<SupplierChoice>> loadActiveSuppliers(ProviderContainer& ref)
{
    // Held in the coroutine's own frame, so the backend object outlives the wait for the answer.
    const std::shared_ptr<BackendApi> api = ref.read(backendProvider);
    SupplierQuery query;
    query.status = QStringLiteral("active");
    QCoro::Task<Json> reading = api->suppliers(std::move(query));
    const Json answer = co_await std::move(reading);
    QList<SupplierChoice> choices = supplierChoices(answer);
    co_return choices;
}

} // namespace pos
