#pragma once

#include "core/db/tables/business_accounts.h"

#include <QCoroTask>
#include <QList>
#include <QString>

namespace pos {

class ProviderContainer;

// The business accounts on this till that match a typed text.
QCoro::Task<QList<BusinessAccountRow>> searchBusinessAccounts(ProviderContainer& container, QString text);

} // namespace pos
