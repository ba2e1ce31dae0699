/*
 * Reduces each form of the permission question to one set lookup: enum values become server
 * strings, shared pointers become raw ones, and a container gives its current session. A null
 * session answers false before the set is touched.
 */
#include "features/auth/permitted.h"

#include "features/auth/session_controller_provider.h"

namespace pos {

bool permitted(const Session* session, const QString& permission) { return session && session->permissions.contains(permission); }

bool permitted(const std::shared_ptr<const Session>& session, const QString& permission)
{
    return permitted(session.get(), permission);
}

bool permitted(const Session* session, Permission permission) { return permitted(session, permissionString(permission)); }

bool permitted(const std::shared_ptr<const Session>& session, Permission permission)
{
    return permitted(session.get(), permissionString(permission));
}

bool permitted(ProviderContainer& container, Permission permission)
{
    return permitted(container.read(sessionControllerProvider)->state().session, permission);
}

} // namespace pos
