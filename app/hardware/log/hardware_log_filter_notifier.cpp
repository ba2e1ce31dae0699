#include "hardware/log/hardware_log_filter_notifier.h"

namespace pos {

const Provider<HardwareLogFilterNotifier> hardwareLogProblemsOnlyProvider{
    "hardwareLogProblemsOnlyProvider",
    [](ProviderContainer&) { return std::make_shared<HardwareLogFilterNotifier>(); },
};

} // namespace pos
