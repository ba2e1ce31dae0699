/*
 * Reads one page of the catalog and the variants on it from the backend's JSON. The page hands
 * each entry of its list to CatalogItem, which fills gaps in the optional fields with defaults
 * that can be shown or sold with.
 */
#include "models/transfer/catalog_page.h"

#include "utils/json_reader.h"

namespace pos {

CatalogItem CatalogItem::fromJson(const Json& json)
{
    const detail::JsonReader r(json, "CatalogItem");
    CatalogItem c;
    c.id = r.text("id");
    c.productId = r.text("product_id");
    c.sku = r.optText("sku").value_or(QString());
    c.name = r.text("name");
    // Falls back on the variant's own name, so the name has to be read before this line.
    c.productName = r.optText("product_name").value_or(c.name);
    c.variantName = r.optText("variant_name").value_or(QStringLiteral("Default"));
    c.barcode = r.optText("barcode");
    // A list that is sent wins as it stands, even if it lacks the single barcode. With neither
    // sent the list stays empty.
    if (auto list = r.optTexts("barcodes")) {
        c.barcodes = *list;
    } else if (c.barcode) {
        c.barcodes = {*c.barcode};
    }
    c.hsnCode = r.optText("hsn_code");
    c.categoryId = r.optText("category_id");
    c.categoryName = r.optText("category_name");
    // The price has no fallback, unlike the MRP and the tax rate: a missing price must not turn
    // into a sale at 0.
    c.priceMinor = r.number("price_minor", kMaxAmountMinor);
    c.mrpMinor = r.optNumber("mrp_minor", kMaxAmountMinor);
    c.taxRateBps = r.optNumber("tax_rate_bps", kMaxCount).value_or(0);
    c.trackStock = r.optBoolean("track_stock").value_or(false);
    c.imageUrl = r.optText("image_url");
    return c;
}

CatalogPage CatalogPage::fromJson(const Json& json)
{
    const detail::JsonReader r(json, "CatalogPage");
    CatalogPage p;
    p.items = r.objects<CatalogItem>("items", &CatalogItem::fromJson);
    // Left unset when not sent, so that an unknown total differs from an empty catalog.
    p.total = r.optNumber("total", kMaxCount);
    p.offset = r.optNumber("offset", kMaxCount).value_or(0);
    p.version = r.number("version");
    p.unchanged = r.optBoolean("unchanged").value_or(false);
    return p;
}

} // namespace pos
