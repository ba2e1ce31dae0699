/*
 * Answers for the wording, colour and tone of a goods-receipt state from one constant table, which
 * is indexed by the enum's integer value.
 */
#include "models/stock_receipt.h"

#include "models/enum_info.h"

namespace pos {

namespace {

// The rows must stand in the order of StockReceipt: partial is 1 and so reads the second row. A
// new enumerator needs its row at the same position.
constexpr EnumInfo kStockReceiptInfo[] = {
    {"received", "Received", Tone::success},
    {"partial", "Partial", Tone::attention},
    {"pending", "Pending", Tone::danger},
    {"draft", "Draft", Tone::neutral},
    {"cancelled", "Cancelled", Tone::neutral},
};

} // namespace

QString label(StockReceipt value) { return kStockReceiptInfo[int(value)].labelText(); }

Rgb color(StockReceipt value) { return kStockReceiptInfo[int(value)].color(); }

Tone tone(StockReceipt value) { return kStockReceiptInfo[int(value)].tone; }

QString textForm(StockReceipt value) { return kStockReceiptInfo[int(value)].textForm("StockReceipt"); }

} // namespace pos
