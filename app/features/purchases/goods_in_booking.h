#pragma once

#include "features/backoffice/keyed_bo_send.h"
#include "features/purchases/goods_in_plan.h"

#include <QCoroTask>

namespace pos {

class ProviderContainer;

// Books one press of a goods-in dialog's main button: a failed check is the
// cashier's sentence, unless an earlier press may already have been booked,
// when the same body goes again under the same key. The answer as booked.
QCoro::Task<Json> bookGoodsIn(ProviderContainer& container, KeyedBoSend send, GoodsInPlan plan);

} // namespace pos
