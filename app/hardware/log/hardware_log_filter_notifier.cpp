/*
 * Creates the shared problems-only filter through stateProvider, without further setup.
 */
#include "hardware/log/hardware_log_filter_notifier.h"

namespace pos {

const Provider<HardwareLogFilterNotifier> hardwareLogProblemsOnlyProvider
    = stateProvider<HardwareLogFilterNotifier>("hardwareLogProblemsOnlyProvider");

} // namespace pos
