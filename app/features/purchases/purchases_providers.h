#pragma once

#include "core/providers/fetch_notifier.h"
#include "core/providers/notifier.h"
#include "core/providers/provider_container.h"
#include "core/providers/provider_family.h"
#include "features/purchases/purchase_data.h"

#include <QString>
#include <optional>

namespace pos {

// The order the cashier chose on the purchases page; the page sets it.
class SelectedPurchaseNotifier final : public StateNotifier<std::optional<QString>> {
    Q_OBJECT
public:
    using StateNotifier<std::optional<QString>>::StateNotifier;

    void select(std::optional<QString> id) { setState(std::move(id)); }
};

extern const Provider<SelectedPurchaseNotifier> selectedPurchaseProvider;

// The purchase orders of the filter with their four figures. Read again when
// the filter changes, after every completed sync (the terminal row's last
// sync time) and when invalidated.
using PurchasesNotifier = FetchNotifier<PurchaseData>;
extern const Provider<PurchasesNotifier> purchasesProvider;

// One order's detail, one member per order id, each going when nothing
// shows that order.
using PurchaseDetailNotifier = FetchNotifier<Purchase>;
extern const ProviderFamily<QString, PurchaseDetailNotifier> purchaseDetailProvider;

// After a write: the list and the order, where they are kept, are read
// again, whether or not the screen that wrote is still there.
void readPurchasesAgain(ProviderContainer& ref, const std::optional<QString>& purchaseId);

} // namespace pos
