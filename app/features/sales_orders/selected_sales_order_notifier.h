#pragma once

#include "core/providers/notifier.h"

#include <QString>
#include <optional>

namespace pos {

// The order the cashier chose on the sales orders page; none at first.
class SelectedSalesOrderNotifier : public StateNotifier<std::optional<QString>> {
    Q_OBJECT
public:
    using StateNotifier::StateNotifier;

    void select(const std::optional<QString>& id);
};

} // namespace pos
