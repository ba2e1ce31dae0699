#pragma once

#include "core/providers/provider_container.h"

#include <QCoroTask>
#include <QString>
#include <functional>
#include <optional>

namespace pos {

// The name of the catalog item a scanned code finds, or none.
struct ScannedProductLookup {
    std::function<QCoro::Task<std::optional<QString>>(QString code)> find;
};

// Looks codes up in the local catalog (the code, then its scanner variants).
extern const Provider<ScannedProductLookup> scannedProductProvider;

} // namespace pos
