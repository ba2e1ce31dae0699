#pragma once

#include "features/navigation/app_route.h"
#include "theme/app_icons.h"

class QWidget;

namespace pos {

class ProviderContainer;

// The sidebar's icon of a route.
AppIcon routeIcon(AppRoute route);

// The page a route shows, made fresh each time it is entered (only the
// current page exists). Pages not built yet stand in as "not available yet".
QWidget* makeRoutePage(AppRoute route, ProviderContainer& container);

} // namespace pos
