#include "models/stock_receipt.h"

#include "models/enum_info.h"

namespace pos {

namespace {

constexpr EnumInfo kInfo[] = {
    {"received", "Received", 0x10B981},
    {"partial", "Partial", 0xF59E0B},
    {"pending", "Pending", 0xEF4444},
    {"draft", "Draft", 0x64748B},
    {"cancelled", "Cancelled", 0x64748B},
};

} // namespace

QString label(StockReceipt value) { return kInfo[int(value)].labelText(); }

Rgb color(StockReceipt value) { return kInfo[int(value)].color(); }

QString textForm(StockReceipt value) { return kInfo[int(value)].textForm("StockReceipt"); }

} // namespace pos
