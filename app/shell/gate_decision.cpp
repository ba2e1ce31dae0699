/*
 * Turns the till's gathered states into the one screen to show through a chain of early returns:
 * the first condition that holds wins, so the order of the checks is their priority.
 */
#include "shell/gate_decision.h"

namespace pos {

GateScreen decideGate(const GateInputs& in)
{
    // A revoked till shows its handover even after its row was wiped.
    if (in.reason == DeviceLockReason::revoked) {
        return GateScreen::deviceDisabled;
    }
    if (in.rowLoading) {
        return GateScreen::loading;
    }
    if (in.rowError) {
        return GateScreen::storageError;
    }
    // Tested before hasRow, so an expired session brings the signed-out message whether or not a
    // row is left; further down, a till without a row would get plain pairing.
    if (in.reason == DeviceLockReason::sessionExpired) {
        return GateScreen::pairingSignedOut;
    }
    if (!in.hasRow) {
        return GateScreen::pairing;
    }
    // Grace comes first: a blocked till that has not synced either must sync.
    if (in.graceExpired) {
        return GateScreen::syncRequired;
    }
    if (in.reason == DeviceLockReason::branchInactive) {
        return GateScreen::branchInactive;
    }
    if (in.reason == DeviceLockReason::tenantInactive) {
        return GateScreen::tenantInactive;
    }
    if (in.updateRequired && in.versionKnown) {
        return GateScreen::updateRequired;
    }
    if (!in.signedIn) {
        return GateScreen::login;
    }
    return in.locked ? GateScreen::shellLocked : GateScreen::shell;
}

bool isPairedScreen(GateScreen screen)
{
    switch (screen) {
    case GateScreen::syncRequired:
    case GateScreen::branchInactive:
    case GateScreen::tenantInactive:
    case GateScreen::updateRequired:
    case GateScreen::login:
    case GateScreen::shell:
    case GateScreen::shellLocked:
        return true;
    // A screen newly added to the enum lands here and counts as unpaired until it is listed above.
    default:
        return false;
    }
}

} // namespace pos
