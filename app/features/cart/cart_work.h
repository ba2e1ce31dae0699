#pragma once

#include "core/providers/notifier.h"

namespace pos {

// What the cart controller is in the middle of that other bill actions must
// wait for: a checkout (from Pay until the sale is stored or refused) or a
// hold or recall (until the bill is parked or loaded).
enum class CartWork { none, checkout, parking };

// The controller's current work, for the buttons that must wait for it.
class CartWorkNotifier final : public StateNotifier<CartWork> {
    Q_OBJECT
public:
    CartWorkNotifier() : StateNotifier<CartWork>(CartWork::none) { }

    void set(CartWork work)
    {
        if (work != state()) {
            setState(work);
        }
    }
};

} // namespace pos
