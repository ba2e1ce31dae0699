#pragma once

#include "features/auth/permission.h"
#include "features/auth/session.h"

#include <memory>

namespace pos {

class ProviderContainer;

// The one test of what the signed-in cashier may do: an exact,
// case-sensitive match of a server permission string in the session's set,
// with no wildcard and no role shortcut. Nobody signed in may do nothing.
bool permitted(const Session* session, Permission permission);
bool permitted(const std::shared_ptr<const Session>& session, Permission permission);
// A server string the till has no name for, as a back-office screen gets it.
bool permitted(const Session* session, const QString& permission);
bool permitted(const std::shared_ptr<const Session>& session, const QString& permission);
// The session signed in now; a locked screen keeps its session and so its
// answers. Reads once, without following later changes.
bool permitted(ProviderContainer& container, Permission permission);

} // namespace pos
