#pragma once

#include "core/db/tables/business_accounts.h"

#include <QString>

namespace pos {

// The grey sentence of an empty result: a search that found nothing, or a
// till that holds no business accounts at all.
QString businessPickerEmptyText(const QString& query);

// The grey line under an account's name: code, GSTIN and terms.
QString businessPickerSubtitle(const BusinessAccountRow& account);

bool businessAccountOnHold(const BusinessAccountRow& account);

} // namespace pos
