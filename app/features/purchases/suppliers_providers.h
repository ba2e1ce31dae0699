#pragma once

#include "core/providers/fetch_notifier.h"
#include "core/providers/notifier.h"
#include "core/providers/provider_container.h"
#include "core/providers/provider_family.h"
#include "features/purchases/supplier_data.h"
#include "utils/json_fwd.h"

#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace pos {

// The search text of the suppliers page; the page sets it.
class SupplierQueryNotifier final : public StateNotifier<QString> {
    Q_OBJECT
public:
    using StateNotifier<QString>::StateNotifier;

    void set(const QString& text) { setState(text); }
};

// The supplier the cashier chose on the suppliers page.
class SelectedSupplierNotifier final : public StateNotifier<std::optional<QString>> {
    Q_OBJECT
public:
    using StateNotifier<std::optional<QString>>::StateNotifier;

    void select(std::optional<QString> id) { setState(std::move(id)); }
};

extern const Provider<SupplierQueryNotifier> supplierQueryProvider;
extern const Provider<SelectedSupplierNotifier> selectedSupplierProvider;

// The suppliers for the search text (at most 100). Read again when the text
// changes, after every completed sync and when invalidated.
using SupplierListNotifier = FetchNotifier<SupplierList>;
extern const Provider<SupplierListNotifier> supplierListProvider;

// One supplier's full record, one member per id; completed syncs leave it.
using SupplierDetailNotifier = FetchNotifier<Supplier>;
extern const ProviderFamily<QString, SupplierDetailNotifier> supplierDetailProvider;

// The supplier bills page's lists, one member per filter value: the bills
// by (status, trimmed search) and the payments made by the search. Rows are
// the server's objects as they came.
using SupplierRowsNotifier = FetchNotifier<QList<Json>>;
using SupplierBillsKey = std::pair<std::optional<QString>, QString>;
extern const ProviderFamily<SupplierBillsKey, SupplierRowsNotifier> supplierBillsProvider;
extern const ProviderFamily<QString, SupplierRowsNotifier> supplierPaymentsProvider;

} // namespace pos
