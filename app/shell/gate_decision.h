#pragma once

#include "features/gate/device_lock_reason.h"

#include <QString>
#include <optional>

namespace pos {

// The one full screen the till shows.
enum class GateScreen {
    deviceDisabled,
    loading,
    storageError,
    pairing,
    pairingSignedOut, // pairing with the signed-out message
    syncRequired,
    branchInactive,
    tenantInactive,
    updateRequired,
    login,
    shell,
    shellLocked, // the shell under the screen-lock overlay
};

// The states the gate reads, reduced to what it decides by.
struct GateInputs {
    std::optional<DeviceLockReason> reason;
    bool rowLoading = false;
    std::optional<QString> rowError;
    bool hasRow = false;
    bool graceExpired = false;
    bool updateRequired = false;
    // Without a known running version no update is required.
    bool versionKnown = true;
    bool signedIn = false;
    bool locked = false;
};

GateScreen decideGate(const GateInputs& in);

// Whether the screen is one of a paired till (the sync loop runs under it).
bool isPairedScreen(GateScreen screen);

} // namespace pos
