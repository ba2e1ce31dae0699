#pragma once

#include "core/providers/fetch_notifier.h"
#include "core/providers/provider_container.h"
#include "core/providers/provider_family.h"
#include "features/returns/returns_query_notifier.h"
#include "features/returns/returns_tab_notifier.h"
#include "features/returns/returns_version.h"
#include "features/returns/selected_return_notifier.h"
#include "models/purchase_return_row.h"
#include "models/returns_data.h"

#include <QList>

namespace pos {

using ReturnsNotifier = FetchNotifier<ReturnsData>;
using PurchaseReturnsNotifier = FetchNotifier<QList<PurchaseReturnRow>>;
using ReturnDetailNotifier = FetchNotifier<TillReturn>;

// The page's tab, filter and chosen row go when no screen watches them, so
// the page opens again on "Sales Return", "30d", no search and no row.
extern const Provider<ReturnsTabNotifier> returnsTabProvider;
extern const Provider<ReturnsQueryNotifier> returnsQueryProvider;
extern const Provider<SelectedReturnNotifier> selectedReturnProvider;
// Lives for the run.
extern const Provider<ReturnsVersion> returnsVersionProvider;
// The till returns of the tab's kind (all kinds on the purchase tab, for
// the counts); read again on a new tab, filter or booking.
extern const Provider<ReturnsNotifier> returnsProvider;
// Read again on a new filter only.
extern const Provider<PurchaseReturnsNotifier> purchaseReturnsProvider;
// One return by id; read again after each booking while shown.
extern const ProviderFamily<QString, ReturnDetailNotifier> returnDetailProvider;

} // namespace pos
