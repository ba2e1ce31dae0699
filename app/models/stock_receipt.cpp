#include "models/stock_receipt.h"

namespace pos {

namespace {

struct Info {
    const char* name;
    const char* label;
    quint32 rgb;
};

constexpr Info kInfo[] = {
    {"received", "Received", 0x10B981},
    {"partial", "Partial", 0xF59E0B},
    {"pending", "Pending", 0xEF4444},
    {"draft", "Draft", 0x64748B},
    {"cancelled", "Cancelled", 0x64748B},
};

} // namespace

QString label(StockReceipt value) { return QString::fromUtf8(kInfo[int(value)].label); }

Rgb color(StockReceipt value) { return Rgb(kInfo[int(value)].rgb); }

QString textForm(StockReceipt value) { return QStringLiteral("StockReceipt.") + QLatin1String(kInfo[int(value)].name); }

} // namespace pos
