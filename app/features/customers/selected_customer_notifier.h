#pragma once

#include "core/providers/notifier.h"

#include <QString>
#include <optional>

namespace pos {

// The customer the cashier last tapped on the customers page. Kept as
// tapped, so a customer who drops out of a search and comes back is shown
// again.
class SelectedCustomerNotifier : public StateNotifier<std::optional<QString>> {
    Q_OBJECT
public:
    using StateNotifier::StateNotifier;

    void select(const QString& id);
};

} // namespace pos
