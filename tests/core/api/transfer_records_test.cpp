/*
 * Checks how the records built from server answers and from stored texts are read: what is
 * refused, what is filled in, and how numbers and times are cut. A large table feeds JSON to a
 * reader picked by record name and looks only at whether RecordFormatException comes out. The
 * later tests read a valid record and compare its values, so a default or a rounding rule is
 * pinned there and a refusal in the table. Stored texts are checked in both directions, since what
 * toJsonString writes must be readable again. The tests hand nothing on to each other.
 */
#include "models/transfer/account_credit.h"
#include "models/transfer/cashier_sync.h"
#include "models/transfer/catalog_page.h"
#include "models/transfer/customer_match.h"
#include "models/transfer/pair_result.h"
#include "models/transfer/sale_answer.h"
#include "models/transfer/sale_upload_result.h"
#include "models/transfer/stock_page.h"
#include "models/transfer/terminal_info.h"
#include "models/transfer/wholesale_feed.h"
#include "support/fake_clock.h"
#include "support/test_main.h"
#include "utils/invoice_number.h"
#include "utils/json.h"

#include <QTest>
#include <functional>
#include <map>

using namespace pos;

namespace {

Json parse(const char* text) { return Json::parse(text); }

// Left without its closing brace on purpose: terminalWith adds further keys and then closes the
// object, so this text alone is not valid JSON.
const char* const kTerminal = R"({"terminal_id":"t1","code":"BLR01-T1","name":"Counter 1","tenant_id":"ten",
    "tenant_name":"Sharma Kirana","branch_id":"b1","branch_name":"Indiranagar","branch_code":"BLR01",
    "currency":"INR","timezone":"Asia/Kolkata")";

// The terminal answer with extra keys spliced in.
std::string terminalWith(const char* extra) { return std::string(kTerminal) + (*extra ? "," : "") + extra + "}"; }

// Changes the first match only. The text must contain what is looked for: otherwise find gives
// npos and replace throws std::out_of_range, so a stale pattern cannot quietly leave a row
// unchanged.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    return text.replace(text.find(from), from.size(), to);
}

// Maps a record's name to its reader, because a data row can carry a text but not easily a type.
// The records read are dropped; what counts is whether reading throws.
const std::map<std::string, std::function<void(const Json&)>>& readers()
{
    // Static, so the token reader can use it without a capture and it outlives the call that
    // builds the map.
    static test::FakeClock clock;
    static const std::map<std::string, std::function<void(const Json&)>> all = {
        {"TokenPair", [](const Json& j) { TokenPair::fromJson(j, clock); }},
        {"TerminalInfo", [](const Json& j) { TerminalInfo::fromJson(j); }},
        {"CatalogPage", [](const Json& j) { CatalogPage::fromJson(j); }},
        {"StockPage", [](const Json& j) { StockPage::fromJson(j); }},
        {"WholesaleFeed", [](const Json& j) { WholesaleFeed::fromJson(j); }},
        {"CashierSync", [](const Json& j) { CashierSync::fromJson(j); }},
        {"SaleUploadResult", [](const Json& j) { SaleUploadResult::fromJson(j); }},
        {"CustomerMatch", [](const Json& j) { CustomerMatch::fromJson(j); }},
        {"AccountCredit", [](const Json& j) { AccountCredit::fromJson(j); }},
    };
    return all;
}

// A complete, readable cashier. Rows swap one part of it through replaced, so a refusal can come
// only from the part that was swapped.
const char* const kCashier = R"({"id":"u1","name":"Asha","roles":["cashier"],"permissions":[],
    "pin":{"scheme":"pbkdf2_sha256","iterations":1000,"salt":"00","hash":"ab"},"pin_version":1,
    "updated_at":"2026-01-10T08:00:00Z"})";

} // namespace

// Qt Test runs the private slots itself. A slot ending in _data supplies the rows for the slot of
// the same name without that ending, so a pair has to be renamed together, and the column names
// have to match the QFETCH names.
class TransferRecordsTest : public QObject {
    Q_OBJECT

private slots:
    void strictReading_data();
    void strictReading();
    void terminalDefaults();
    void nullCountsAsAbsent();
    void tokenExpiryDropsTheFraction();
    void catalogItemBarcodesAndNames_data();
    void catalogItemBarcodesAndNames();
    void wholesaleDefaults();
    void saleResults();
    void numberAndIntegerDiffer();
    void timesWithAndWithoutZone();
    void stockCursorNeverMovesForward_data();
    void stockCursorNeverMovesForward();
    void storedJsonTexts();
    void storedTextsNestedTooDeep_data();
    void storedTextsNestedTooDeep();
    void poweredByLine_data();
    void poweredByLine();
    void equalityOfModulesAndBranding();
    void oneLineAddress_data();
    void oneLineAddress();
};

// Each row names a reader, gives it a JSON text and says whether it must be accepted. Most refused
// rows break one thing in an otherwise good record, so the row's name tells which rule failed.
void TransferRecordsTest::strictReading_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("readable");

    const auto row = [](const char* name, const char* record, const std::string& json, bool ok) {
        QTest::newRow(name) << QString::fromLatin1(record) << QString::fromStdString(json) << ok;
    };
    row("terminal minimal", "TerminalInfo", terminalWith(""), true);
    row("terminal without id", "TerminalInfo", R"({"code":"x"})", false);
    // Swapped in place, because kTerminal already has a code and splicing in another would give
    // the object the same key twice.
    row("terminal code a number", "TerminalInfo", replaced(terminalWith(""), R"("code":"BLR01-T1")", R"("code":7)"), false);
    // Optional means that the key may be missing, not that it may hold another type: the minimal
    // terminal above has no legal name and is read.
    row("optional text of another type", "TerminalInfo", terminalWith(R"("legal_name":5)"), false);
    row("unkept key still checked", "TerminalInfo", terminalWith(R"("portal_url":true)"), false);
    row("modules not an object", "TerminalInfo", terminalWith(R"("modules":"all")"), false);
    // A 1 is not taken for true; a flag has to be a JSON boolean.
    row("module flag not boolean", "TerminalInfo", terminalWith(R"("modules":{"inventory":1})"), false);
    // Digits in a text are not converted, though a fractional number is accepted for this key and
    // cut, as nullCountsAsAbsent shows.
    row("branding version text", "TerminalInfo", terminalWith(R"("branding":{"version":"3"})"), false);
    row("token without expiry", "TokenPair", R"({"access_token":"a","refresh_token":"r"})", false);
    row("token expiry text", "TokenPair", R"({"access_token":"a","refresh_token":"r","expires_in":"60"})", false);
    row("catalog without version", "CatalogPage", R"({"items":[]})", false);
    // One bad entry refuses the whole page; it is not skipped with the rest kept.
    row("catalog entry not object", "CatalogPage", R"({"items":[1],"version":2})", false);
    row("catalog item without price", "CatalogPage", R"({"items":[{"id":"v","product_id":"p","name":"n"}],"version":2})", false);
    row("catalog barcodes not texts", "CatalogPage",
        R"({"items":[{"id":"v","product_id":"p","name":"n","price_minor":1,"barcodes":[5]}],"version":2})", false);
    // 1e20 is above 2^63-1, about 9.2e18, so it has no 64-bit integer value to be cut to.
    row("price past 64 bits", "CatalogPage",
        R"({"items":[{"id":"v","product_id":"p","name":"n","price_minor":1e20}],"version":2})", false);
    row("stock time not ISO", "StockPage", R"({"items":[],"next_since":"yesterday"})", false);
    row("stock level without time", "StockPage",
        R"({"items":[{"variant_id":"v","available":1}],"next_since":"2026-01-10T08:00:00Z"})", false);
    row("stock full flag text", "StockPage", R"({"items":[],"next_since":"2026-01-10T08:00:00Z","full":"yes"})", false);
    row("stock page minimal", "StockPage", R"({"items":[],"next_since":"2026-01-10T08:00:00Z"})", true);
    // No key of the feed itself is required, but an entry inside it still has required keys, as
    // the next row shows.
    row("wholesale empty object", "WholesaleFeed", "{}", true);
    row("account without legal name", "WholesaleFeed", R"({"accounts":[{"id":"a","customer_id":"c","account_code":"BA1"}]})",
        false);
    row("cashiers", "CashierSync", std::string(R"({"cashiers":[)") + kCashier + "]}", true);
    row("cashiers missing", "CashierSync", "{}", false);
    row("pin policy length text", "CashierSync", R"({"cashiers":[],"pin_policy":{"length":"6"}})", false);
    row("cashier role a number", "CashierSync",
        std::string(R"({"cashiers":[)") + replaced(kCashier, R"(["cashier"])", "[7]") + "]}", false);
    row("sale error as text", "SaleUploadResult", R"({"event_id":"e","status":"rejected","error":"no"})", false);
    // A flag needs its code, while its message may be missing, as saleResults shows.
    row("sale flag without code", "SaleUploadResult", R"({"event_id":"e","status":"accepted","flags":[{}]})", false);
    // The exception among the type checks: a status that is not a text does not make the result
    // unreadable.
    row("sale status a number", "SaleUploadResult", R"({"event_id":"e","status":1})", true);
    // The count must be written as an integer, so 3.0 is refused here, though money fields such as
    // available_minor take 3.0 as 3.
    row("customer total orders 3.0", "CustomerMatch",
        R"({"id":"c","total_orders":3.0,"total_spent_minor":0,"store_credit_minor":0})", false);
    row("customer without id", "CustomerMatch", R"({"total_orders":3,"total_spent_minor":0,"store_credit_minor":0})", false);
    row("customer spent missing", "CustomerMatch", R"({"id":"c","total_orders":3,"store_credit_minor":0})", false);
    row("credit overdue text", "AccountCredit", R"({"outstanding_minor":0,"overdue_minor":"1"})", false);
    // The available credit does not stand in for the outstanding amount, which is required.
    row("credit outstanding missing", "AccountCredit", R"({"available_minor":1})", false);
    // The till continues the server's invoice sequence; one it cannot number
    // from is refused rather than overflowing later.
    row("invoice sequence negative", "TerminalInfo", terminalWith(R"("last_invoice_seq":-1)"), false);
    // The highest number accepted is 15 nines; the next row is one more, 10^15, and is refused.
    row("invoice sequence at the limit", "TerminalInfo", terminalWith(R"("last_invoice_seq":999999999999999)"), true);
    row("invoice sequence past the limit", "TerminalInfo", terminalWith(R"("last_invoice_seq":1000000000000000)"), false);
    row("invoice sequence at 64 bits", "TerminalInfo", terminalWith(R"("last_invoice_seq":9223372036854775807)"), false);
    // A list at the top level is refused like any other wrong type, with the same exception.
    row("not an object", "AccountCredit", "[]", false);

    // Numbers at the edge of 64 bits would overflow the till's sums and
    // products (stock less unsent sales, price times quantity): refused when
    // read, as is anything past what a till can hold.
    const auto item = [](const std::string& extra) {
        // The comma before the extra text is fixed, so extra must hold at least one key or the
        // JSON would be malformed.
        return R"({"items":[{"id":"v","product_id":"p","name":"n",)" + extra + R"(}],"version":2})";
    };
    // Leaves out the available stock, which each row has to supply; id and time are in place, so
    // only the numbers under test can cause a refusal.
    const auto level = [](const std::string& extra) {
        return R"({"items":[{"variant_id":"v","updated_at":"2026-01-10T08:00:00Z",)" + extra
            + R"(}],"next_since":"2026-01-10T08:00:00Z"})";
    };
    // The limit itself, 10^12 minor units, is still accepted; one more is not.
    row("price at the limit", "CatalogPage", item(R"("price_minor":1000000000000)"), true);
    row("price past the limit", "CatalogPage", item(R"("price_minor":1000000000001)"), false);
    // 2^62 fits in 64 bits, but twice that is 2^63, one past the largest signed value: a quantity
    // of two would already overflow.
    row("price of 2^62", "CatalogPage", item(R"("price_minor":4611686018427387904)"), false);
    // The bound holds on both sides of zero, not just for large positive prices.
    row("price of -2^62", "CatalogPage", item(R"("price_minor":-4611686018427387904)"), false);
    // The price beside it is fine, which shows that the MRP is bounded on its own.
    row("mrp of 2^63-1", "CatalogPage", item(R"("price_minor":1,"mrp_minor":9223372036854775807)"), false);
    row("tax rate of 2^40", "CatalogPage", item(R"("price_minor":1,"tax_rate_bps":1099511627776)"), false);
    row("catalog total of 2^62", "CatalogPage", R"({"items":[],"version":2,"total":4611686018427387904})", false);
    // Stock may be below zero, down to and including -10^9, so a negative level by itself is no
    // reason to refuse.
    row("stock at minus the limit", "StockPage", level(R"("available":-1000000000)"), true);
    // The lowest 64-bit value, which cannot even be negated without overflow.
    row("stock of -2^63", "StockPage", level(R"("available":-9223372036854775808)"), false);
    row("stock of 2^53", "StockPage", level(R"("available":9007199254740992)"), false);
    row("reserved of 2^62", "StockPage", level(R"("available":1,"reserved":4611686018427387904)"), false);
    row("in transit of -2^62", "StockPage", level(R"("available":1,"in_transit":-4611686018427387904)"), false);
    // Written with an exponent and still below 2^63: it is the range that refuses it, not the size
    // of the integer type.
    row("reorder level of 1e18", "StockPage", level(R"("available":1,"reorder_level":1e18)"), false);
    row("list price of 2^62", "WholesaleFeed",
        R"({"prices":[{"price_list_id":"l","variant_id":"v","min_qty":1,"price_minor":4611686018427387904}]})", false);
    row("list minimum of 2^62", "WholesaleFeed",
        R"({"prices":[{"price_list_id":"l","variant_id":"v","min_qty":4611686018427387904,"price_minor":1}]})", false);
    // The legal name is given here, so that the row fails on the credit limit and not on the
    // missing name tested further up.
    row("credit limit of 2^62", "WholesaleFeed",
        R"({"accounts":[{"id":"a","customer_id":"c","account_code":"BA1","legal_name":"X","credit_limit_minor":4611686018427387904}]})",
        false);
    row("credit days of 2^62", "WholesaleFeed",
        R"({"accounts":[{"id":"a","customer_id":"c","account_code":"BA1","legal_name":"X","credit_days":4611686018427387904}]})",
        false);
    row("outstanding of -2^63", "AccountCredit", R"({"outstanding_minor":-9223372036854775808})", false);
    row("available credit of 2^62", "AccountCredit", R"({"outstanding_minor":0,"available_minor":4611686018427387904})", false);
    row("store credit of 2^62", "CustomerMatch",
        R"({"id":"c","total_orders":3,"total_spent_minor":0,"store_credit_minor":4611686018427387904})", false);
    row("token lifetime of 2^62", "TokenPair", R"({"access_token":"a","refresh_token":"r","expires_in":4611686018427387904})",
        false);
    // The design asks 210,000 PIN iterations; a count far above it would make
    // one check take minutes.
    row("pin iterations at the ceiling", "CashierSync",
        std::string(R"({"cashiers":[)") + replaced(kCashier, R"("iterations":1000)", R"("iterations":2000000)") + "]}", true);
    // One past the ceiling of 2,000,000, which the row before still accepts.
    row("pin iterations past the ceiling", "CashierSync",
        std::string(R"({"cashiers":[)") + replaced(kCashier, R"("iterations":1000)", R"("iterations":2000001)") + "]}", false);
    // This still fits a signed 32-bit integer, so a check of the type's range alone would let it
    // through.
    row("pin iterations of 2^31-1", "CashierSync",
        std::string(R"({"cashiers":[)") + replaced(kCashier, R"("iterations":1000)", R"("iterations":2147483647)") + "]}", false);
    // No count below one derives a key: every PIN of that cashier would look wrong.
    row("pin iterations of 1", "CashierSync",
        std::string(R"({"cashiers":[)") + replaced(kCashier, R"("iterations":1000)", R"("iterations":1)") + "]}", true);
    row("pin iterations of 0", "CashierSync",
        std::string(R"({"cashiers":[)") + replaced(kCashier, R"("iterations":1000)", R"("iterations":0)") + "]}", false);
    // The size is an ordinary one and only the sign is wrong, so the lower bound is what refuses
    // it.
    row("pin iterations negative", "CashierSync",
        std::string(R"({"cashiers":[)") + replaced(kCashier, R"("iterations":1000)", R"("iterations":-210000)") + "]}", false);
}

void TransferRecordsTest::strictReading()
{
    QFETCH(QString, record);
    QFETCH(QString, json);
    QFETCH(bool, readable);
    // Parsed before the try block, so that a typing mistake in a row's JSON is not counted as a
    // refusal by the reader.
    const Json value = Json::parse(json.toStdString());
    bool read = true;
    try {
        // Only RecordFormatException counts as a refusal. An unknown record name makes at() throw
        // std::out_of_range, which is not caught here and fails the test.
        readers().at(record.toStdString())(value);
    } catch (const RecordFormatException&) {
        read = false;
    }
    QCOMPARE(read, readable);
}

void TransferRecordsTest::terminalDefaults()
{
    const TerminalInfo t = TerminalInfo::fromJson(Json::parse(terminalWith("")));
    QCOMPARE(t.branchCode, QStringLiteral("BLR01"));
    QVERIFY(!t.legalName);
    QVERIFY(t.pricesIncludeTax);
    QCOMPARE(t.lastInvoiceSeq, 0);
    QVERIFY(!t.wholesale);
    QVERIFY(t.modules == TillModules{});
    // The comparison above would also hold if both defaults were off, so the values are pinned as
    // well: a server that sends no modules leaves both switched on.
    QVERIFY(t.modules.procurement && t.modules.inventory);
    QVERIFY(t.branding == PosBranding{});
    QCOMPARE(t.branding.appName, QStringLiteral("TORV POS"));
    QCOMPARE(t.branding.primaryColor, QStringLiteral("#2F6FED"));
    QVERIFY(t.branding.showPoweredBy);
    // Compared through the stored text, which covers all the fields that are written out in one
    // go.
    QCOMPARE(t.branch.toJsonString(), BranchDetails{}.toJsonString());

    test::FakeClock clock;
    // The pairing answer is one flat object: the token keys lie beside the terminal's own, and
    // both records are read from it.
    const PairResult paired
        = PairResult::fromJson(Json::parse(terminalWith(R"("access_token":"a","refresh_token":"r","expires_in":60)")), clock);
    QCOMPARE(paired.terminal.terminalId, QStringLiteral("t1"));
    QCOMPARE(paired.tokens.accessToken, QStringLiteral("a"));
}

void TransferRecordsTest::nullCountsAsAbsent()
{
    // Null is tried on a text, a flag, a whole object and a key inside an object. Each must give
    // the same default as a missing key, not the type error that another wrong value gives.
    const TerminalInfo t = TerminalInfo::fromJson(Json::parse(terminalWith(
        R"("legal_name":null,"prices_include_tax":null,"modules":null,"branding":{"app_name":null,"version":2.7})")));
    QVERIFY(t.pricesIncludeTax);
    QVERIFY(t.modules.inventory);
    QCOMPARE(t.branding.appName, QStringLiteral("TORV POS"));
    // 2.7 is cut to 2, not rounded to 3.
    QCOMPARE(t.branding.version, 2);
}

void TransferRecordsTest::tokenExpiryDropsTheFraction()
{
    test::FakeClock clock;
    const TokenPair pair = TokenPair::fromJson(parse(R"({"access_token":"a","refresh_token":"r","expires_in":3600.9})"), clock);
    // 3600.9 seconds count as 3600 from the clock's present time, so the till takes the token to
    // expire slightly early instead of late.
    QCOMPARE(clock.now().secsTo(pair.expiresAt), 3600);
    QCOMPARE(pair.refreshToken, QStringLiteral("r"));
}

void TransferRecordsTest::catalogItemBarcodesAndNames_data()
{
    QTest::addColumn<QString>("extra");
    QTest::addColumn<QStringList>("barcodes");
    QTest::addColumn<QString>("productName");
    QTest::addColumn<QString>("variantName");

    // With both keys present the list replaces the single barcode: X is not added to Y and Z.
    QTest::newRow("both: list only") << R"("barcode":"X","barcodes":["Y","Z"])" << QStringList{"Y", "Z"} << "Atta"
                                     << "Default";
    // A single barcode becomes a list of one. The product name given here also wins over the
    // item's name, which the other rows fall back to.
    QTest::newRow("barcode alone") << R"("barcode":"X","product_name":"Aashirvaad")" << QStringList{"X"} << "Aashirvaad"
                                   << "Default";
    QTest::newRow("neither") << R"("variant_name":"5 kg")" << QStringList{} << "Atta"
                             << "5 kg";
    // What counts is that the list is present, not that it holds anything, so X is dropped here as
    // well.
    QTest::newRow("empty list wins") << R"("barcode":"X","barcodes":[])" << QStringList{} << "Atta"
                                     << "Default";
}

void TransferRecordsTest::catalogItemBarcodesAndNames()
{
    QFETCH(QString, extra);
    QFETCH(QStringList, barcodes);
    QFETCH(QString, productName);
    QFETCH(QString, variantName);
    // Every row's extra text follows a comma, so it cannot be empty.
    const std::string json = R"({"id":"v","product_id":"p","name":"Atta","price_minor":26500,)" + extra.toStdString() + "}";
    const CatalogItem item = CatalogItem::fromJson(Json::parse(json));
    QCOMPARE(item.barcodes, barcodes);
    QCOMPARE(item.productName, productName);
    QCOMPARE(item.variantName, variantName);
    // QString treats null and empty as equal when comparing, so this does not tell which of the
    // two a missing SKU gives.
    QCOMPARE(item.sku, QString());
    QCOMPARE(item.taxRateBps, 0);
    QVERIFY(!item.trackStock);
}

void TransferRecordsTest::wholesaleDefaults()
{
    // The minimum quantity is sent as 10.0 and read as 10, unlike a customer's order count, where
    // 3.0 is refused.
    const WholesaleFeed feed = WholesaleFeed::fromJson(parse(R"({"enabled":true,"version":"v7",
        "accounts":[{"id":"a","customer_id":"c","account_code":"BA1","legal_name":"Lakshmi Hotel"}],
        "price_lists":[{"id":"pl","name":"Hotels"}],
        "prices":[{"price_list_id":"pl","variant_id":"v","min_qty":10.0,"price_minor":24500}]})"));
    QVERIFY(feed.enabled);
    QVERIFY(!feed.unchanged);
    QCOMPARE(feed.version, QStringLiteral("v7"));
    QCOMPARE(feed.accounts.first().status, QStringLiteral("active"));
    QCOMPARE(feed.accounts.first().customerName, QString());
    QCOMPARE(feed.accounts.first().creditDays, 0);
    // The default is the opposite of the terminal's: a price list that says nothing is taken as
    // without tax, a terminal that says nothing as with tax.
    QVERIFY(!feed.priceLists.first().pricesIncludeTax);
    QCOMPARE(feed.prices.first().minQty, 10);

    // An empty answer reads as wholesale switched off, with no version and no rows.
    const WholesaleFeed empty = WholesaleFeed::fromJson(Json::object());
    QVERIFY(!empty.enabled && !empty.version && empty.accounts.isEmpty() && empty.prices.isEmpty());
}

void TransferRecordsTest::saleResults()
{
    // A duplicate still counts as accepted: the server already has the sale. The first flag has no
    // message, and that stays absent instead of becoming an empty text.
    const SaleUploadResult ok = SaleUploadResult::fromJson(parse(R"({"event_id":"e1","status":"accepted",
        "order_number":"ORD-1","flags":[{"code":"price_differs"},{"code":"clock_ahead","message":"Clock ahead"}],
        "duplicate":true})"));
    QVERIFY(ok.accepted);
    QCOMPARE(ok.orderNumber, QStringLiteral("ORD-1"));
    QCOMPARE(ok.flags.size(), 2);
    QVERIFY(!ok.flags.at(0).message);
    QCOMPARE(ok.flags.at(1).message, QStringLiteral("Clock ahead"));

    // The status is matched exactly, so "Accepted" with a capital is not an acceptance. The
    // message comes from inside the error object.
    const SaleUploadResult refused
        = SaleUploadResult::fromJson(parse(R"({"event_id":"e2","status":"Accepted","error":{"message":"Bad bill"}})"));
    QVERIFY(!refused.accepted);
    QCOMPARE(refused.message, QStringLiteral("Bad bill"));

    // With nothing in the answer the sale is not taken as accepted, and the missing event id is
    // left for the caller to see.
    const SaleUploadResult bare = SaleUploadResult::fromJson(Json::object());
    QVERIFY(!bare.eventId && !bare.accepted && !bare.message && bare.flags.isEmpty());
}

void TransferRecordsTest::numberAndIntegerDiffer()
{
    // One number has a fraction and one is whole but written as 3.0; both are read. Cutting -2.9
    // gives -2, where rounding down would give -3.
    const AccountCredit credit = AccountCredit::fromJson(parse(R"({"outstanding_minor":-2.9,"available_minor":3.0})"));
    QCOMPARE(credit.availableMinor, 3);
    QCOMPARE(credit.outstandingMinor, -2); // towards zero
    QVERIFY(!credit.blockedReason);

    // The same order count that strictReading refuses as 3.0 is read here as 3, and a null name
    // becomes an empty text.
    const CustomerMatch match = CustomerMatch::fromJson(
        parse(R"({"id":"c","name":null,"total_orders":3,"total_spent_minor":100,"store_credit_minor":1500})"));
    QCOMPARE(match.name, QString());
    QCOMPARE(match.totalOrders, 3);
    QCOMPARE(match.storeCreditMinor, 1500);
}

void TransferRecordsTest::timesWithAndWithoutZone()
{
    // 10:30:00.250 at five and a half hours ahead is 05:00:00.250 in UTC. The record holds the
    // converted time, with the milliseconds kept.
    const StockLevel zoned
        = StockLevel::fromJson(parse(R"({"variant_id":"v","available":4,"updated_at":"2026-01-10T10:30:00.250+05:30"})"));
    QCOMPARE(zoned.updatedAt.timeSpec(), Qt::UTC);
    QCOMPARE(zoned.updatedAt, QDateTime(QDate(2026, 1, 10), QTime(5, 0, 0, 250), Qt::UTC));
    QCOMPARE(zoned.reserved, 0);
    QVERIFY(!zoned.reorderLevel);

    // Without a zone the time is taken as the machine's local time and not shifted. Only the clock
    // reading is compared, so the result does not depend on where the test runs.
    const StockLevel local
        = StockLevel::fromJson(parse(R"({"variant_id":"v","available":4,"updated_at":"2026-01-10T10:30:00"})"));
    QCOMPARE(local.updatedAt.timeSpec(), Qt::LocalTime);
    QCOMPARE(local.updatedAt.time(), QTime(10, 30));
}

// The server may send finer fractions than the milliseconds QDateTime holds. Rounding up would put
// the cursor after the moment the server named, and a change in between could be missed, so the
// rest is cut off.
void TransferRecordsTest::stockCursorNeverMovesForward_data()
{
    QTest::addColumn<QString>("since");
    QTest::addColumn<QDateTime>("cursor");
    const QDate day(2026, 1, 10);
    // Rounded, 59.9996 seconds would become 08:01:00.000; cut, it stays at 59.999.
    QTest::newRow("last half millisecond of a second")
        << "2026-01-10T08:00:59.9996Z" << QDateTime(day, QTime(8, 0, 59, 999), Qt::UTC);
    QTest::newRow("microseconds") << "2026-01-10T08:00:00.123999Z" << QDateTime(day, QTime(8, 0, 0, 123), Qt::UTC);
    // The worst case of rounding up: the cursor would land on the next day.
    QTest::newRow("last moment of the day, with zone")
        << "2026-01-10T23:59:59.99999+00:00" << QDateTime(day, QTime(23, 59, 59, 999), Qt::UTC);
    QTest::newRow("milliseconds as they stand") << "2026-01-10T08:00:00.250Z" << QDateTime(day, QTime(8, 0, 0, 250), Qt::UTC);
    QTest::newRow("whole seconds") << "2026-01-10T08:00:00Z" << QDateTime(day, QTime(8, 0), Qt::UTC);
}

void TransferRecordsTest::stockCursorNeverMovesForward()
{
    QFETCH(QString, since);
    QFETCH(QDateTime, cursor);
    // Kept in a variable, because constData points into it and must stay valid while the text is
    // parsed.
    const QByteArray text = QStringLiteral(R"({"items":[],"next_since":"%1"})").arg(since).toUtf8();
    const StockPage page = StockPage::fromJson(parse(text.constData()));
    QCOMPARE(page.nextSince, cursor);
}

void TransferRecordsTest::storedJsonTexts()
{
    // Compared as exact text, so the order of the keys is part of what is checked.
    QCOMPARE(TillModules{}.toJsonString(), QStringLiteral(R"({"procurement":true,"inventory":true})"));
    // Values that are not set are written as null instead of being left out, which the readers
    // take as absent again.
    QCOMPARE(PosBranding{}.toJsonString(),
        QStringLiteral(R"({"app_name":"TORV POS","primary_color":"#2F6FED","sidebar_color":null,)"
                       R"("logo_url":null,"show_powered_by":true,"version":0})"));
    BranchDetails branch;
    branch.city = QStringLiteral("Bengaluru");
    QCOMPARE(branch.toJsonString(),
        QStringLiteral(R"({"address_line":null,"address_line2":null,"city":"Bengaluru","state":null,)"
                       R"("pincode":null,"phone":null,"email":null,"gstin":null,"receipt_header":null,)"
                       R"("receipt_footer":null})"));
    QCOMPARE(BranchDetails::fromJsonString(branch.toJsonString()).city, QStringLiteral("Bengaluru"));
    // An empty text is not an error: it reads as a branch with nothing filled in.
    QVERIFY(!BranchDetails::fromJsonString(QString()).city);

    PosBranding brand;
    brand.sidebarColor = QStringLiteral("#112233");
    brand.version = 4;
    // A full round trip with one optional colour set and the logo left out, so both a value and a
    // null have to survive it.
    QVERIFY(PosBranding::fromJsonString(brand.toJsonString()) == brand);

    // Well-formed JSON of the wrong shape.
    QVERIFY_THROWS_EXCEPTION(RecordFormatException, TillModules::fromJsonString(QStringLiteral("[1]")));
    // Text that is not JSON at all must end in the same exception, so a caller has one type to
    // catch for both cases.
    QVERIFY_THROWS_EXCEPTION(RecordFormatException, PosBranding::fromJsonString(QStringLiteral("not json")));
}

void TransferRecordsTest::storedTextsNestedTooDeep_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("readable");
    // The limit itself is still readable; the next row is one level deeper and is refused.
    QTest::newRow("at the limit") << kMaxJsonDepth << true;
    QTest::newRow("one past") << kMaxJsonDepth + 1 << false;
    QTest::newRow("100000 levels") << 100000 << false;
}

void TransferRecordsTest::storedTextsNestedTooDeep()
{
    QFETCH(int, depth);
    QFETCH(bool, readable);
    // An object whose "x" holds depth - 1 nested lists.
    const QString text = QStringLiteral(R"({"x":)") + QString(depth - 1, u'[') + QString(depth - 1, u']') + u'}';
    // The outer list and the object in it are two levels, so depth - 2 inner lists bring the total
    // to depth, the same as in the text above.
    const QString flags = QStringLiteral(R"([{"code":"c","message":null,"x":)") + QString(depth - 2, u'[')
        + QString(depth - 2, u']') + QStringLiteral("}]");
    // Four readers of stored texts share the limit. The deep part sits under "x", a key none of
    // them needs, so at the limit it is passed over, but its depth still counts.
    const std::vector<std::function<void()>> reads = {
        [&text] { PosBranding::fromJsonString(text); },
        [&text] { BranchDetails::fromJsonString(text); },
        [&text] { TillModules::fromJsonString(text); },
        [&flags] { flagsFromJson(flags); },
    };
    for (const auto& read : reads) {
        bool ok = true;
        try {
            read();
        } catch (const RecordFormatException&) {
            // Too much depth must come back as this exception like any other unreadable text;
            // anything else escapes and fails the test.
            ok = false;
        }
        QCOMPARE(ok, readable);
    }
}

// The line is shown only if the flag is on and the app name differs from the default one, whatever
// the case of its letters.
void TransferRecordsTest::poweredByLine_data()
{
    QTest::addColumn<QString>("appName");
    QTest::addColumn<bool>("flag");
    QTest::addColumn<bool>("shown");
    QTest::newRow("default branding") << QString::fromLatin1(kDefaultAppName) << true << false;
    QTest::newRow("default name, other case") << "Torv POS" << true << false;
    QTest::newRow("default name, lower case") << "torv pos" << true << false;
    QTest::newRow("own name") << "Sharma Kirana" << true << true;
    // An own name is not enough: the flag can still turn the line off.
    QTest::newRow("own name, flag off") << "Sharma Kirana" << false << false;
}

void TransferRecordsTest::poweredByLine()
{
    QFETCH(QString, appName);
    QFETCH(bool, flag);
    QFETCH(bool, shown);
    PosBranding b;
    b.appName = appName;
    b.showPoweredBy = flag;
    QCOMPARE(b.showsPoweredByLine(), shown);
    // A fresh branding has the flag on but the default name, so the name alone keeps the line
    // hidden.
    QVERIFY(!PosBranding{}.showsPoweredByLine());
}

void TransferRecordsTest::equalityOfModulesAndBranding()
{
    // An empty stored text and an empty object must mean the same: both give the default modules.
    const TillModules fromEmpty = TillModules::fromJsonString(QString());
    const TillModules fromObject = TillModules::fromJsonString(QStringLiteral("{}"));
    QVERIFY(fromEmpty == fromObject);
    QCOMPARE(fromEmpty.toJsonString(), fromObject.toJsonString());
    // Equal values must hash alike, or a QHash or QSet could hold the same modules twice.
    QCOMPARE(qHash(fromEmpty), qHash(fromObject));
    // One differing flag is enough to make them unequal.
    QVERIFY(!(TillModules{false, true} == TillModules{}));

    PosBranding a;
    PosBranding b;
    // The version alone makes two brandings differ, even when everything visible is the same.
    b.version = 1;
    QVERIFY(!(a == b));
}

void TransferRecordsTest::oneLineAddress_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("address");
    // Parts are joined with a comma and a space, except the pincode, which follows the state after
    // a space only. The comma inside the first line is left as it stands.
    QTest::newRow("everything") << R"({"address_line":"12, 100 Feet Road","address_line2":"HAL 2nd Stage",)"
                                   R"("city":"Bengaluru","state":"Karnataka","pincode":"560038"})"
                                << "12, 100 Feet Road, HAL 2nd Stage, Bengaluru, Karnataka 560038";
    // Missing parts leave no separator behind, neither in the middle nor at the end.
    QTest::newRow("no state or pincode") << R"({"address_line":"MG Road","city":"Pune"})"
                                         << "MG Road, Pune";
    // An empty line is skipped like a missing one, and a pincode with nothing before it gets no
    // leading space or comma.
    QTest::newRow("pincode only, empty line") << R"({"address_line":"","pincode":"411001"})"
                                              << "411001";
    // With no parts at all the result is an empty text, without stray separators.
    QTest::newRow("nothing") << "{}"
                             << "";
}

void TransferRecordsTest::oneLineAddress()
{
    QFETCH(QString, json);
    QFETCH(QString, address);
    QCOMPARE(BranchDetails::fromJson(Json::parse(json.toStdString())).oneLineAddress(), address);
}

POS_TEST_GUILESS_MAIN(TransferRecordsTest)
#include "transfer_records_test.moc"
