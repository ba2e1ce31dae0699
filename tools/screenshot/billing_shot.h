#pragma once

#include "features/navigation/app_route.h"
#include "models/transfer/pos_branding.h"

#include <QSize>
#include <QString>
#include <functional>

namespace pos {

class ProviderContainer;

// "billing": the main shell of a signed-in demo till (the fake backend's
// demo business, synced into a temporary encrypted database) on the
// billing screen with a three-line bill, written to `output` at `size`.
// "dashboard": the same till on the dashboard. Returns the program's exit
// code.
// `prepare` runs once the till is set up, before the shell is made.
int renderBillingShot(QSize size, const PosBranding& branding, const QString& output, AppRoute route = AppRoute::billing,
    std::function<void(ProviderContainer&)> prepare = {});

} // namespace pos
