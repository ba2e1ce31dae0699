#pragma once

#include "core/providers/notifier.h"

#include <QString>
#include <optional>

namespace pos {

// The id of the return chosen on the returns page, or none.
class SelectedReturnNotifier : public StateNotifier<std::optional<QString>> {
    Q_OBJECT
public:
    using StateNotifier<std::optional<QString>>::StateNotifier;

    void select(std::optional<QString> id) { setState(std::move(id)); }
};

} // namespace pos
