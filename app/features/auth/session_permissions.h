#pragma once

#include "features/auth/permission.h"
#include "features/auth/session.h"

namespace pos {

class SessionPermissions {
public:
    // An exact, case-sensitive match of the permission's server string; no
    // wildcard and no role shortcut.
    static bool can(const Session& session, Permission permission)
    {
        return session.permissions.contains(permissionString(permission));
    }
};

} // namespace pos
