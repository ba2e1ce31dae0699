#pragma once

#include "core/db/tables/terminal_configs.h"
#include "models/settings/app_settings.h"

#include <optional>

namespace pos {

// The settings with the paired branch's name, GSTIN, address, phone, e-mail
// and receipt texts laid over them; unchanged without a row.
AppSettings withBranchDetails(const AppSettings& settings, const std::optional<TerminalConfig>& row);

} // namespace pos
