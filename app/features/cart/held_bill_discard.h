#pragma once

#include <QCoroTask>
#include <QString>

namespace pos {

class ProviderContainer;

// Deletes a held bill for good; the held-bills list follows by itself.
QCoro::Task<void> discardHeldBill(ProviderContainer& container, QString id);

} // namespace pos
