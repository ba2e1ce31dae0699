#include "hardware/log/hardware_log_provider.h"

#include "core/db/db_provider.h"
#include "core/providers/clock_provider.h"

#include <atomic>

namespace pos {

namespace {

// Held by the container alone, so it goes only with the container: a log
// still held elsewhere (a scan's lookup finishing late) then stops reading
// a container that is gone.
struct HardwareLogContainerMark {
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>>(true);
    ~HardwareLogContainerMark() { alive->store(false); }
};

const Provider<HardwareLogContainerMark> hardwareLogContainerMarkProvider{
    "hardwareLogContainerMarkProvider",
    [](ProviderContainer&) { return std::make_shared<HardwareLogContainerMark>(); },
};

} // namespace

const Provider<HardwareLog> hardwareLogProvider{
    "hardwareLogProvider",
    [](ProviderContainer& c) {
        // Read first, so it goes after the log when the container goes.
        const std::shared_ptr<std::atomic<bool>> alive = c.read(hardwareLogContainerMarkProvider)->alive;
        ProviderContainer* container = &c;
        return std::make_shared<HardwareLog>(
            [container, alive]() -> std::shared_ptr<AppDb> { return alive->load() ? container->read(dbProvider) : nullptr; },
            *c.read(clockProvider));
    },
};

} // namespace pos
