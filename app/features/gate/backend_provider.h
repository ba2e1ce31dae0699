#pragma once

#include "core/api/backend_api.h"
#include "core/api/http_backend_api.h"
#include "core/providers/provider_container.h"

namespace pos {

// The callbacks that carry the backend's verdicts on this terminal to the
// DeviceController, looked up in the container when they fire (not when the
// client is made, so the controller may be made after the client).
AuthCallbacks deviceCallbacks(ProviderContainer& container);

// The one backend client of the run, kept for the program's life.
extern const Provider<BackendApi> backendProvider;

} // namespace pos
