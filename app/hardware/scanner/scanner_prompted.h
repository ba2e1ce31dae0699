#pragma once

#include "core/providers/notifier.h"
#include "core/providers/provider_container.h"

namespace pos {

// Whether the billing page has already run its one scanner check in this
// run of the app. Starts false, set once, never stored.
class ScannerPromptedNotifier final : public StateNotifier<bool> {
    Q_OBJECT
public:
    ScannerPromptedNotifier() : StateNotifier<bool>(false) { }

    void mark()
    {
        if (!state()) {
            setState(true);
        }
    }
};

extern const Provider<ScannerPromptedNotifier> scannerPromptedProvider;

} // namespace pos
