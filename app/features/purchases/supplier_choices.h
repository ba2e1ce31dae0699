#pragma once

#include "core/providers/provider_container.h"
#include "utils/json.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <utility>

namespace pos {

// A supplier a new purchase order may go to: id and "<name> (<code>)".
using SupplierChoice = std::pair<QString, QString>;

// The choices of a suppliers answer, in its order.
QList<SupplierChoice> supplierChoices(const Json& answer);

// The active suppliers from the backend (at most 100), read once per form.
QCoro::Task<QList<SupplierChoice>> loadActiveSuppliers(ProviderContainer& ref);

} // namespace pos
