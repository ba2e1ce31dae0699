#include "features/checkout/after_sale_provider.h"

namespace pos {

// Until the sync loop is wired here the request goes nowhere; the periodic
// cycle still uploads every stored sale.
const Provider<AfterSale> afterSaleProvider{
    "afterSaleProvider",
    [](ProviderContainer&) { return std::make_shared<AfterSale>([] {}); },
};

} // namespace pos
