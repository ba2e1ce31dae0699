#pragma once

#include "core/providers/notifier.h"
#include "core/providers/provider_container.h"

namespace pos {

// The device-log panel's "Problems only" switch; off at every start, never
// stored.
class HardwareLogFilterNotifier : public StateNotifier<bool> {
    Q_OBJECT
public:
    HardwareLogFilterNotifier() : StateNotifier<bool>(false) { }

    void setProblemsOnly(bool on)
    {
        if (on != state()) {
            setState(on);
        }
    }
};

extern const Provider<HardwareLogFilterNotifier> hardwareLogProblemsOnlyProvider;

} // namespace pos
