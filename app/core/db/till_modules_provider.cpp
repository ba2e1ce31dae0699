/*
 * Creates the modules notifier on top of the shared terminal row notifier, so both follow one
 * watch.
 */
#include "core/db/till_modules_provider.h"

namespace pos {

const Provider<TillModulesNotifier> tillModulesProvider{
    "tillModulesProvider",
    [](ProviderContainer& c) { return std::make_shared<TillModulesNotifier>(c.read(terminalConfigProvider)); },
};

} // namespace pos
