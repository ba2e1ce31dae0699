#pragma once

#include "core/providers/notifier.h"

#include <QString>
#include <optional>

namespace pos {

// The movement group the inventory page's feed shows ("sale", "purchase",
// "transfer", "return"), or none for all.
class MovementGroupNotifier : public StateNotifier<std::optional<QString>> {
    Q_OBJECT
public:
    using StateNotifier<std::optional<QString>>::StateNotifier;

    // The same group again reads nothing.
    void select(const std::optional<QString>& group)
    {
        if (group != state()) {
            setState(group);
        }
    }
};

} // namespace pos
