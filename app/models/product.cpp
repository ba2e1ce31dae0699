/*
 * Rounds a basis-point tax rate to whole percent in integer arithmetic.
 */
#include "models/product.h"

namespace pos {

// Division truncates toward zero, so half a percent is first added away from zero: 1249 becomes
// 1299 and gives 12, -1250 becomes -1300 and gives -13.
qint64 Product::percentOf(qint64 taxRateBps) { return taxRateBps >= 0 ? (taxRateBps + 50) / 100 : (taxRateBps - 50) / 100; }

} // namespace pos
