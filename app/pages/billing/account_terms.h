#pragma once

#include "core/db/tables/business_accounts.h"

#include <QString>

namespace pos {

// An account's status and credit terms in one line, for the picker's rows
// and the checkout's business tile.
QString accountTerms(const BusinessAccountRow& account);

} // namespace pos
