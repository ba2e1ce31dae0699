#include "features/navigation/app_route.h"

namespace pos {

const Provider<AppRouteNotifier> appRouteProvider {
    "appRouteProvider",
    [](ProviderContainer&) { return std::make_shared<AppRouteNotifier>(); },
};

} // namespace pos
