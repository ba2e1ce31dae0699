#pragma once

#include "core/providers/provider_container.h"
#include "platform/keyboard_state.h"
#include "utils/clock.h"

#include <memory>

namespace pos {

// What scan listeners read besides the key events: the clock for the idle
// finish (and for key events without a timestamp) and the Caps Lock state.
struct ScanKeyboard {
    const Clock* clock = nullptr;
    std::shared_ptr<KeyboardState> keyboard;
};

// The system clock and the platform's keyboard; tests override it with a
// fake clock and keyboard.
extern const Provider<ScanKeyboard> scanKeyboardProvider;

} // namespace pos
