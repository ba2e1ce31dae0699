#pragma once

#include "core/providers/provider_container.h"
#include "hardware/log/hardware_log.h"

namespace pos {

// The one device log of the run; it asks dbProvider for the database at
// each write.
extern const Provider<HardwareLog> hardwareLogProvider;

} // namespace pos
