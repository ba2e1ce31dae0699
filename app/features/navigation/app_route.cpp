/*
 * Defines the provider that shares the till's current route.
 */
#include "features/navigation/app_route.h"

namespace pos {

const Provider<AppRouteNotifier> appRouteProvider = stateProvider<AppRouteNotifier>("appRouteProvider");

} // namespace pos
