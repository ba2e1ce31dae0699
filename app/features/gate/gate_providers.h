#pragma once

#include "core/providers/provider_container.h"
#include "features/gate/device_controller.h"
#include "features/gate/handover_controller.h"

namespace pos {

// Both live for the program's life. The device controller restores a stored
// revocation right after it is made.
extern const Provider<HandoverController> handoverProvider;
extern const Provider<DeviceController> deviceControllerProvider;

} // namespace pos
