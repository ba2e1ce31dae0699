// A small Bengaluru kirana store for the demo run.
#include "fake_backend/fake_backend.h"
#include "fake_backend/office_books.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace fakebackend {

namespace {

// Fills the fake backend with data to show or to load it with. seedDemo turns the table of items
// into the catalog and its stock, then writes customers, wholesale terms, returns and movements
// whose ids, codes and sums refer to one another, so a change to one record often needs the same
// change in another. seedLargeCatalog replaces catalog and stock with generated items that depend
// only on their index, apart from the time stamp. seedDemoRelease puts a release manifest among
// the static files.
struct DemoItem {
    // Must begin with a prefix of four characters such as "var_": seedDemo cuts off that many to
    // make the product id.
    const char* id;
    const char* name;
    const char* variant;
    const char* sku;
    const char* barcode;
    const char* hsn;
    // The category's id is made from its first four letters, so "Staples" gives "cat_stap". Two
    // categories that begin with the same four letters would end up sharing one id.
    const char* category;
    // What the till charges: 26500 is 265 rupees.
    long long priceMinor;
    // The printed maximum price; in this table it is never below the selling price.
    long long mrpMinor;
    // Hundredths of a percent: 500 is 5 percent and 1800 is 18.
    long long taxBps;
    // When false, seedDemo sets no stock level at all for the item, which is not the same as a
    // level of 0.
    bool trackStock;
    // The opening level, read only when the item tracks stock; the untracked rows carry 0 as a
    // filler.
    long long stock;
};

// Prices in paise; GST as basis points.
const DemoItem kItems[] = {
    {"var_atta_5kg", "Aashirvaad Atta 5 kg", "5 kg", "ATTA-5", "8901725181185", "1101", "Staples", 26500, 28500, 0, true, 40},
    {"var_basmati_1kg", "India Gate Basmati Rice 1 kg", "1 kg", "RICE-BAS-1", "8906002360017", "1006", "Staples", 15900, 17500,
        500, true, 60},
    {"var_toor_1kg", "Tata Sampann Toor Dal 1 kg", "1 kg", "DAL-TOOR-1", "8901052004805", "0713", "Staples", 17900, 19900, 0,
        true, 35},
    {"var_sugar_1kg", "Madhur Sugar 1 kg", "1 kg", "SUGAR-1", "8904043901015", "1701", "Staples", 5200, 5600, 500, true, 80},
    {"var_salt_1kg", "Tata Salt 1 kg", "1 kg", "SALT-1", "8901058000290", "2501", "Staples", 2800, 2800, 0, true, 120},
    {"var_oil_1l", "Fortune Sunflower Oil 1 L", "1 L", "OIL-SUN-1", "8906007280105", "1512", "Oils", 15500, 17000, 500, true, 45},
    {"var_ghee_500", "Amul Pure Ghee 500 ml", "500 ml", "GHEE-500", "8901262030212", "0405", "Dairy", 31000, 32500, 1200, true,
        25},
    {"var_milk_500", "Nandini Toned Milk 500 ml", "500 ml", "MILK-500", "8906015210012", "0401", "Dairy", 2400, 2400, 0, true,
        100},
    {"var_curd_400", "Nandini Curd 400 g", "400 g", "CURD-400", "8906015210111", "0403", "Dairy", 3000, 3000, 0, true, 50},
    {"var_paneer_200", "Amul Paneer 200 g", "200 g", "PANEER-200", "8901262260121", "0406", "Dairy", 9000, 9500, 500, true, 30},
    {"var_tea_250", "Red Label Tea 250 g", "250 g", "TEA-250", "8901030865234", "0902", "Beverages", 14500, 15500, 500, true, 40},
    {"var_coffee_200", "Bru Instant Coffee 200 g", "200 g", "COFFEE-200", "8901030703521", "2101", "Beverages", 39000, 42000,
        1800, true, 20},
    {"var_biscuit_800", "Parle-G Biscuits 800 g", "800 g", "BISC-PG-800", "8901719110078", "1905", "Snacks", 9000, 10000, 1800,
        true, 70},
    {"var_noodles_4", "Maggi 2-Minute Noodles 4-pack", "280 g", "MAGGI-4", "8901058851434", "1902", "Snacks", 5600, 5600, 1200,
        true, 90},
    {"var_chips_52", "Lay's Magic Masala 52 g", "52 g", "CHIPS-MM-52", "8901491101837", "2005", "Snacks", 2000, 2000, 1200, true,
        150},
    {"var_soap_4", "Mysore Sandal Soap 4 x 125 g", "4-pack", "SOAP-MS-4", "8901287101027", "3401", "Personal care", 24000, 26000,
        1800, true, 30},
    {"var_toothpaste_150", "Colgate Strong Teeth 150 g", "150 g", "PASTE-150", "8901314010322", "3306", "Personal care", 10500,
        11500, 1800, true, 45},
    {"var_detergent_1kg", "Surf Excel Easy Wash 1 kg", "1 kg", "DET-SURF-1", "8901030758392", "3402", "Household", 13000, 14000,
        1800, true, 35},
    {"var_agarbatti", "Cycle Agarbatti 3-in-1", "Default", "AGAR-CYC", "8901250110014", "3307", "Pooja", 6000, 6000, 500, false,
        0},
    {"var_onion_1kg", "Onion (loose) 1 kg", "1 kg", "VEG-ONION", "2000000000015", "0703", "Vegetables", 3500, 3500, 0, false, 0},
};

} // namespace

// Runs in a set order: catalog and stock first, then one update that adds to that stock and writes
// the remaining records, then the purchases.
void FakeBackend::seedDemo()
{
    addPairingCode("DEMO-1234", kTerminalId, -1);
    // The manager holds every permission the till knows of, so the demo
    // shows every page and action.
    const std::vector<std::string> all = {"orders:discount", "orders:return", "orders:cancel", "payments:refund",
        "terminals:manage", "barcodes:print", "wholesale_till:bill", "wholesale_till:credit", "wholesale:view",
        "wholesale:dispatch", "procurement:view", "suppliers:view", "wholesale:create", "wholesale:approve", "wholesale:cancel",
        "procurement:create", "procurement:approve", "procurement:receive", "procurement:pay", "procurement:return",
        "suppliers:create", "suppliers:update", "customer_accounts:view", "customer_accounts:create", "customer_accounts:update",
        "wholesale:receive_payment", "price_lists:view"};
    addCashier("Asha Rao", "123456", {"store_manager"}, all);
    // The three cashiers hold all, some and none of the permissions, so the demo can show what the
    // till does in each case. Ravi may take returns and print barcodes but not give discounts.
    addCashier("Ravi Kumar", "111111", {"cashier"}, {"orders:return", "barcodes:print"});
    addCashier("Meena Iyer", "222222", {"cashier"}, {});

    std::vector<Json> items;
    for (const DemoItem& d : kItems) {
        // Adding 4 to the id moves the pointer past "var_", so "var_atta_5kg" gives the product id
        // "prd_atta_5kg".
        items.push_back({{"id", d.id}, {"product_id", std::string("prd_") + (d.id + 4)}, {"sku", d.sku}, {"name", d.name},
            {"product_name", d.name}, {"variant_name", d.variant}, {"barcode", d.barcode}, {"barcodes", {d.barcode}},
            {"hsn_code", d.hsn}, {"category_id", "cat_" + wire::lower(std::string(d.category).substr(0, 4))},
            {"category_name", d.category}, {"price_minor", d.priceMinor}, {"mrp_minor", d.mrpMinor}, {"tax_rate_bps", d.taxBps},
            {"track_stock", d.trackStock}, {"image_url", nullptr}});
    }
    setCatalog(std::move(items));
    for (const DemoItem& d : kItems) {
        // Loose onions and agarbatti are skipped here, so they start without a stock level from
        // this loop.
        if (d.trackStock) {
            setStock(d.id, d.stock);
        }
    }

    update([](BackendState& s) {
        // This adds a field to the paneer record, so it belongs after the stock loop; on a missing
        // entry the brackets would create a record with nothing else in it. Paneer opens at 30, so
        // 20 must be sold to come down to this level.
        s.stock["var_paneer_200"]["reorder_level"] = 10;
        s.salesOrders = demoSalesOrders();
        // The invoice of the handover the second order has had already.
        for (const Json& order : s.salesOrders) {
            // An order without dispatches gives an empty array and so gets no invoice. The loop
            // reads the orders set just above, so that assignment has to stay first.
            for (const Json& dispatch : order.value("dispatches", Json::array())) {
                const long long total = dispatch.value("total_minor", 0LL);
                // The paid sum is all or nothing: the full total when the dispatch says "paid",
                // otherwise 0. The invoice takes the order's "updated_at" as its time, or the
                // present when that cannot be read.
                s.wholesaleInvoices.push_back(handoverInvoice(order, dispatch.value("invoice_number", std::string()), total,
                    dispatch.value("payment_status", std::string()) == "paid" ? total : 0,
                    wire::parseIso(order.value("updated_at", std::string())).value_or(Clock::now())));
            }
        }
        // Every key the customers page reads; the till's phone lookup reads
        // the same records.
        const auto bill = [](const char* at, int items, long long totalMinor) {
            // Totals are in paise: 184250 is 1842.50 rupees.
            return Json{{"placed_at", at}, {"items", items}, {"total_minor", totalMinor}};
        };
        // Keys without a value are set to null rather than left out, so each record has the same
        // shape. In each record "last_order_at" equals the time of the first recent bill, and the
        // bills run newest first. For Lakshmi Hotel the credit figures add up: 1250000 owed and
        // 3750000 available make the limit of 5000000.
        s.customers = {
            {{"id", "cus_001"}, {"name", "Priya Sharma"}, {"phone", "+919845012345"}, {"segment", "vip"}, {"total_orders", 42},
                {"total_spent_minor", 5834000}, {"store_credit_minor", 15000}, {"loyalty_points", 12480},
                {"last_order_at", "2026-12-14T17:45:00Z"}, {"email", "priya.sharma@example.in"},
                {"address", "12, 4th Cross, HAL 2nd Stage, Indiranagar, Bengaluru 560038"},
                {"notes", "Prefers paneer from the morning batch."}, {"account_code", nullptr}, {"business", nullptr},
                {"recent_bills",
                    Json::array({bill("2026-12-14T17:45:00Z", 6, 184250), bill("2026-12-09T11:20:00Z", 1, 25500),
                        bill("2026-12-02T13:05:00Z", 12, 412000)})}},
            {{"id", "cus_002"}, {"name", "Arjun Nair"}, {"phone", "+919900112233"}, {"segment", "regular"}, {"total_orders", 7},
                {"total_spent_minor", 412500}, {"store_credit_minor", 0}, {"loyalty_points", 320},
                {"last_order_at", "2026-11-28T09:10:00Z"}, {"email", nullptr}, {"address", nullptr}, {"notes", nullptr},
                {"account_code", nullptr}, {"business", nullptr},
                {"recent_bills", Json::array({bill("2026-11-28T09:10:00Z", 3, 64500)})}},
            {{"id", "cus_003"}, {"name", "Lakshmi Hotel"}, {"phone", "+918022334455"}, {"segment", "regular"},
                {"total_orders", 18}, {"total_spent_minor", 2290000}, {"store_credit_minor", 0}, {"loyalty_points", 1860},
                {"last_order_at", "2026-12-12T06:30:00Z"}, {"email", "accounts@lakshmihotel.example.in"},
                {"address", "88, 100 Feet Road, Indiranagar, Bengaluru 560038"}, {"notes", nullptr}, {"account_code", "BA-0001"},
                {"business",
                    {{"account_code", "BA-0001"}, {"legal_name", "Lakshmi Hotel & Caterers"}, {"gstin", "29AAFFL1234K1Z2"},
                        {"billing_state", "Karnataka"}, {"price_list_name", "Hotels & Caterers"}, {"credit_limit_minor", 5000000},
                        {"credit_days", 15}, {"status", "active"}, {"hold_reason", nullptr},
                        {"credit", {{"outstanding_minor", 1250000}, {"overdue_minor", 0}, {"available_minor", 3750000}}}}},
                {"recent_bills",
                    Json::array({bill("2026-12-12T06:30:00Z", 24, 1125000), bill("2026-12-05T06:10:00Z", 18, 980000)})}},
            {{"id", "cus_004"}, {"name", "Kiran Desai"}, {"phone", "+917019876543"}, {"segment", "new"}, {"total_orders", 1},
                {"total_spent_minor", 35000}, {"store_credit_minor", 0}, {"loyalty_points", 35},
                {"last_order_at", "2026-12-13T15:00:00Z"}, {"email", nullptr}, {"address", nullptr}, {"notes", nullptr},
                {"account_code", nullptr}, {"business", nullptr},
                {"recent_bills", Json::array({bill("2026-12-13T15:00:00Z", 2, 35000)})}},
        };
        // The account ties the parts together: "customer_id" leads to cus_003 above, whose
        // business details repeat its code, limit and credit days, and "price_list_id" leads to
        // the list and its prices. The state code 29 matches the first two digits of the GSTIN.
        // Atta has two steps, 25500 from one bag and 24500 from ten, against 26500 in the shop;
        // oil has a single step that starts at 12.
        s.wholesale = {
            {"enabled", true},
            {"version", "w1"},
            {"accounts",
                {{{"id", "acc_lakshmi"}, {"customer_id", "cus_003"}, {"account_code", "BA-0001"},
                    {"legal_name", "Lakshmi Hotel & Caterers"}, {"gstin", "29AAFFL1234K1Z2"}, {"billing_state_code", "29"},
                    {"price_list_id", "pl_hotels"}, {"credit_limit_minor", 5000000}, {"credit_days", 15}, {"status", "active"},
                    {"hold_reason", nullptr}, {"customer_name", "Lakshmi Hotel"}, {"phone", "+918022334455"}}}},
            {"price_lists", {{{"id", "pl_hotels"}, {"name", "Hotels & Caterers"}, {"prices_include_tax", true}}}},
            {"prices",
                {{{"price_list_id", "pl_hotels"}, {"variant_id", "var_atta_5kg"}, {"min_qty", 1}, {"price_minor", 25500}},
                    {{"price_list_id", "pl_hotels"}, {"variant_id", "var_atta_5kg"}, {"min_qty", 10}, {"price_minor", 24500}},
                    {{"price_list_id", "pl_hotels"}, {"variant_id", "var_oil_1l"}, {"min_qty", 12}, {"price_minor", 14500}}}},
        };
        // Counted back from the moment of seeding, so these records stay recent whenever the demo
        // is run and still fall within a period filter. The customers' dates above are fixed. A
        // day is a plain 24 hours here.
        const auto daysAgo = [](int days) { return wire::isoUtc(Clock::now() - std::chrono::hours(24 * days)); };
        // Stored newest first, because the list is answered in stored order. The totals follow
        // from quantity and unit cost: 2 at 25500 make 51000, and 6 at 2400 make 14400. The second
        // return leaves out "created_by_name" and its item's SKU, so a reader has to cope without
        // them.
        s.purchaseReturns = {
            {{"id", "prt_001"}, {"return_number", "PRN-0001"}, {"reason", "Damaged in transit"}, {"total_minor", 51000},
                {"created_at", daysAgo(3)}, {"supplier_name", "Annapurna Traders"}, {"grn_number", "GRN-0012"}, {"quantity", 2},
                {"created_by_name", "Meera Iyer"},
                {"items", {{{"name", "Aashirvaad Atta 5 kg"}, {"sku", "ATTA-5"}, {"quantity", 2}, {"total_minor", 51000}}}}},
            {{"id", "prt_002"}, {"return_number", "PRN-0002"}, {"reason", "Near expiry"}, {"total_minor", 14400},
                {"created_at", daysAgo(12)}, {"supplier_name", "Nandini Dairy"}, {"grn_number", "GRN-0015"}, {"quantity", 6},
                {"items", {{{"name", "Nandini Toned Milk 500 ml"}, {"quantity", 6}, {"total_minor", 14400}}}}},
        };
        // Goods coming in are positive and goods going out negative. The order does not matter,
        // since stockMovements sorts by time. These rows are history only: they do not alter the
        // levels set above. GRN-0012 is also the receipt that the first purchase return names, and
        // its 20 bags arrive a day before 2 go back. The last row has no product name, only a SKU.
        s.stockMovements = {
            {{"id", "mov_p1"}, {"group", "purchase"}, {"product_name", "Aashirvaad Atta 5 kg"}, {"sku", "ATTA-5"},
                {"reference", "GRN-0012"}, {"created_at", daysAgo(4)}, {"quantity", 20}},
            {{"id", "mov_t1"}, {"group", "transfer"}, {"product_name", "Fortune Sunflower Oil 1 L"}, {"sku", "OIL-SUN-1"},
                {"reference", "TRF-0003"}, {"created_at", daysAgo(2)}, {"quantity", -6}},
            {{"id", "mov_a1"}, {"group", "adjustment"}, {"sku", "MILK-500"}, {"reference", "Stock count"},
                {"created_at", daysAgo(1)}, {"quantity", -1}},
        };
    });
    seedDemoPurchases();
}

// Makes a manifest for the given version and stores it as JSON text under the demo's manifest
// path.
void FakeBackend::seedDemoRelease(const std::string& version)
{
    // "files" is an empty object, so the manifest announces a version without naming a download. A
    // minimum of 0.0.0 shuts out no ordinary version number.
    const Json manifest = {{"version", version}, {"min_version", "0.0.0"}, {"notes", ""}, {"files", Json::object()}};
    setStaticFile(kDemoManifestPath, manifest.dump(), "application/json");
}

// Builds everything in local variables and takes the lock only to swap it in, so other threads are
// not held up while a large catalog is made. The former catalog and stock are dropped; a count of
// 0 or less leaves both empty.
void FakeBackend::seedLargeCatalog(int count)
{
    static const char* const kCategories[] = {"Staples", "Dairy", "Snacks", "Beverages", "Household", "Personal care"};
    static const long long kRates[] = {0, 500, 1200, 1800};
    std::vector<Json> items;
    // A negative count turned into an unsigned size would become enormous and make reserve throw,
    // so it is raised to 0 first.
    items.reserve(std::size_t(std::max(count, 0)));
    std::map<std::string, Json> stock;
    // One time for all the stock records, taken before the loop, so none of them looks newer than
    // another.
    const std::string stamp = wire::isoUtc(Clock::now());
    for (int i = 0; i < count; ++i) {
        char id[32];
        char sku[32];
        char barcode[32];
        // The zeros keep ids in number order when sorted as text, up to 999999: item 42 is
        // var_000042. Beyond that the number just grows longer, and the buffer has room for any
        // int.
        std::snprintf(id, sizeof id, "var_%06d", i);
        std::snprintf(sku, sizeof sku, "SKU-%06d", i);
        // A 2 and twelve digits make a code of 13 digits: item 42 gets 2000000000042.
        std::snprintf(barcode, sizeof barcode, "2%012d", i);
        // The divisor must equal the number of category names, and the same remainder makes the
        // category id below, so name and id stay in step.
        const char* category = kCategories[i % 6];
        const std::string name = std::string(category) + " item " + std::to_string(i);
        // Prices run from 1000 to 5990 in steps of 10 and start again every 500 items, with the
        // MRP always 500 higher. Item 42 costs 1420, has an MRP of 1920 and, as 42 leaves 2 when
        // divided by 4, the rate 1200.
        items.push_back({{"id", id}, {"product_id", std::string("prd_") + (id + 4)}, {"sku", sku}, {"name", name},
            {"product_name", name}, {"variant_name", "Default"}, {"barcode", barcode}, {"barcodes", {barcode}},
            {"hsn_code", "1101"}, {"category_id", "cat_" + std::to_string(i % 6)}, {"category_name", category},
            {"price_minor", 1000 + (i % 500) * 10}, {"mrp_minor", 1500 + (i % 500) * 10}, {"tax_rate_bps", kRates[i % 4]},
            {"track_stock", true}, {"image_url", nullptr}});
        // Levels run from 10 to 99, so no generated item starts out of stock; item 42 has 52.
        stock[id] = {{"variant_id", id}, {"available", 10 + i % 90}, {"reserved", 0}, {"in_transit", 0},
            {"reorder_level", nullptr}, {"updated_at", stamp}};
    }
    // Held to the end of the function, so whoever reads under the same lock sees the new catalog,
    // its version and its stock together, never a mix of old and new.
    std::lock_guard lock(m_mutex);
    m_state.catalog = std::move(items);
    // Raised rather than set, so the new catalog never carries the number of the one it replaces.
    ++m_state.catalogVersion;
    m_state.stock = std::move(stock);
}

} // namespace fakebackend
