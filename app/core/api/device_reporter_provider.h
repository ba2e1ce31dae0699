#pragma once

#include "core/api/device_reporter.h"
#include "core/providers/provider_container.h"

namespace pos {

// The one device reporter of the run, collecting the report once.
extern const Provider<DeviceReporter> deviceReporterProvider;

} // namespace pos
