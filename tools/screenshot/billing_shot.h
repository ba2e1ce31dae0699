#pragma once

#include "features/navigation/app_route.h"
#include "models/transfer/pos_branding.h"

#include <QSize>
#include <QString>
#include <functional>

class QWidget;

namespace fakebackend {
class FakeBackend;
}

namespace pos {

class ProviderContainer;

// What a shot of another route adds to the demo till.
struct BillingShotHooks {
    // Run once the till is set up, before the shell is made.
    std::function<void(ProviderContainer&)> prepare;
    // What the demo backend holds besides the demo business.
    std::function<void(fakebackend::FakeBackend&)> seed;
    // Run once the shell has settled, e.g. a press that opens a dialog.
    std::function<void(QWidget& shell)> act;
    // After the act has settled: the dialog to draw over the dimmed
    // window, or null.
    std::function<QWidget*(QWidget& shell)> dialog;
};

// "billing": the main shell of a signed-in demo till (the fake backend's
// demo business, synced into a temporary encrypted database) on the
// billing screen with a three-line bill, written to `output` at `size`.
// "dashboard": the same till on the dashboard. Returns the program's exit
// code.
int renderBillingShot(QSize size, const PosBranding& branding, const QString& output, AppRoute route = AppRoute::billing,
    BillingShotHooks hooks = {});

} // namespace pos
