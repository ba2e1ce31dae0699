#pragma once

#include "models/new_sale.h"

#include <QCoroTask>
#include <QString>
#include <optional>

namespace pos {

class ProviderContainer;

// The number of the last bill made on this till; none before the first.
QCoro::Task<std::optional<QString>> latestBillNumber(ProviderContainer& container);

// A bill made on this till, by its number; none when it is not here.
QCoro::Task<std::optional<SavedSale>> billByNumber(ProviderContainer& container, QString invoiceNumber);

} // namespace pos
