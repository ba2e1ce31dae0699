#pragma once

#include "core/db/list_prices.h"
#include "core/db/tables/price_lists.h"
#include "core/providers/fetch_notifier.h"
#include "core/providers/provider_container.h"
#include "core/providers/provider_family.h"
#include "utils/json.h"

#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace pos {

// A back-office list's key: the status chosen (none for all) and the
// trimmed search text. Each key is its own read, dropped when unwatched.
using StatusQuery = std::pair<std::optional<QString>, QString>;

// The rows of a back-office list answer that is a JSON array of objects.
// Anything else (an object, an empty body) is an answer the till cannot
// read, not an empty list: RecordFormatException.
QList<Json> listRowsOf(const Json& answer);

// Business customers' accounts by status and search; one account in full
// (credit and statement) by id.
extern const ProviderFamily<StatusQuery, FetchNotifier<QList<Json>>> businessAccountsProvider;
extern const ProviderFamily<QString, FetchNotifier<Json>> businessAccountProvider;
// This branch's wholesale invoices by payment state and search; the
// payments business customers made here by search.
extern const ProviderFamily<StatusQuery, FetchNotifier<QList<Json>>> wholesaleInvoicesProvider;
extern const ProviderFamily<QString, FetchNotifier<QList<Json>>> customerReceiptsProvider;
// The till's copy of the price lists (by name) and one list's breaks; read
// once while watched.
extern const Provider<FetchNotifier<QList<PriceListRow>>> localPriceListsProvider;
extern const ProviderFamily<QString, FetchNotifier<ListPrices>> localListPricesProvider;

} // namespace pos
