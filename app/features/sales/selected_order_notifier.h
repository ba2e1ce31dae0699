#pragma once

#include "core/providers/notifier.h"

#include <QString>
#include <optional>

namespace pos {

// The id of the order the cashier tapped in the sales history, or none.
class SelectedOrderNotifier : public StateNotifier<std::optional<QString>> {
    Q_OBJECT
public:
    using StateNotifier<std::optional<QString>>::StateNotifier;

    void select(std::optional<QString> id) { setState(std::move(id)); }
};

} // namespace pos
