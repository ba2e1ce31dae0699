#include "hardware/scanner/scanned_product.h"

#include "core/db/db_provider.h"

namespace pos {

namespace {

QCoro::Task<std::optional<QString>> findName(std::shared_ptr<AppDb> db, QString code)
{
    const std::optional<CatalogEntry> entry = co_await db->findByBarcode(code);
    std::optional<QString> name;
    if (entry) {
        name = entry->name();
    }
    co_return name;
}

} // namespace

const Provider<ScannedProductLookup> scannedProductProvider{
    "scannedProductProvider",
    [](ProviderContainer& c) {
        ProviderContainer* container = &c;
        // The database is asked for at each lookup, so a reopened one is used.
        return std::make_shared<ScannedProductLookup>(
            ScannedProductLookup{[container](QString code) { return findName(container->read(dbProvider), std::move(code)); }});
    },
};

} // namespace pos
