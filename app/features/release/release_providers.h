#pragma once

#include "core/providers/provider_container.h"
#include "features/release/release_controller.h"
#include "features/release/update_checker.h"

#include <QString>

namespace pos {

// The manifest address this build was configured with. The environment
// variable VANTREL_RELEASE_MANIFEST may replace it only with an address on
// this machine (the demo's fake backend).
QString releaseManifestAddress();

// All three live for the run.
extern const Provider<UpdateChecker> updateCheckerProvider;
extern const Provider<ReleaseController> releaseProvider;
extern const Provider<UpdateStatusNotifier> updateStatusProvider;

} // namespace pos
