#pragma once

#include "core/providers/notifier.h"
#include "core/providers/provider_container.h"

#include <QString>
#include <optional>

namespace pos {

// The scanner picked under the settings' devices section ("win:" vendor ":"
// product), or none while nothing is picked or the settings are not loaded.
// The settings write it; the scanner check reads it.
class ScannerChoiceNotifier final : public StateNotifier<std::optional<QString>> {
    Q_OBJECT
public:
    void setScannerId(std::optional<QString> id)
    {
        if (id != state()) {
            setState(std::move(id));
        }
    }
};

extern const Provider<ScannerChoiceNotifier> scannerChoiceProvider;

} // namespace pos
