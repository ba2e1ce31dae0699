/*
 * Turns a goods-in plan into either an error sentence or one keyed send.
 */
#include "features/purchases/goods_in_booking.h"

#include "features/backoffice/back_office_kit.h"
#include "utils/user_facing_exception.h"

namespace pos {

QCoro::Task<Json> bookGoodsIn(ProviderContainer& container, KeyedBoSend send, GoodsInPlan plan)
{
    // While an earlier outcome is unknown, a failed check does not stop the send.
    if (plan.error && !send.outcomeUnknown()) {
        throw UserFacingException(*plan.error);
    }
    QCoro::Task<Json> sending = send.book(container, plan.body, boFallback());
    Json answer = co_await std::move(sending);
    co_return answer;
}

} // namespace pos
