#pragma once

#include "core/providers/fetch_notifier.h"
#include "core/providers/provider_container.h"
#include "features/stock/movement_group_notifier.h"
#include "models/stock_movement.h"

#include <QList>

namespace pos {

using StockMovementsNotifier = FetchNotifier<QList<StockMovement>>;

// Both go when no screen watches them, so each visit starts on all groups.
extern const Provider<MovementGroupNotifier> movementGroupProvider;
// The latest 50 movements of the group, in the server's order; read again
// on another group and after every sync that records its time.
extern const Provider<StockMovementsNotifier> stockMovementsProvider;

} // namespace pos
