#include "hardware/log/hardware_log_provider.h"

#include "core/db/db_provider.h"

namespace pos {

const Provider<HardwareLog> hardwareLogProvider{
    "hardwareLogProvider",
    [](ProviderContainer& c) {
        // The log lives in the container, so the container outlives the getter.
        ProviderContainer* container = &c;
        return std::make_shared<HardwareLog>([container] { return container->read(dbProvider); }, SystemClock::instance());
    },
};

} // namespace pos
