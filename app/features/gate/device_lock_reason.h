#pragma once

namespace pos {

// Why the terminal may not sell.
enum class DeviceLockReason {
    revoked, // the backend revoked this terminal
    sessionExpired, // the refresh token was refused: signed out
    branchInactive, // "branch_inactive"
    tenantInactive, // "tenant_inactive"
};

} // namespace pos
