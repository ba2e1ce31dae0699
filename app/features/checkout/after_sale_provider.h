#pragma once

#include "core/providers/provider_container.h"

#include <functional>

namespace pos {

// Run after each stored sale and each booked return or exchange: asks the
// sync loop for an immediate cycle and returns at once.
using AfterSale = std::function<void()>;

extern const Provider<AfterSale> afterSaleProvider;

} // namespace pos
