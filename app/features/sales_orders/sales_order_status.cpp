/*
 * Maps the server's status codes to a label and a tone through one table. Both public functions
 * use the same lookup and differ only in their fallback for an unknown code.
 */
#include "features/sales_orders/sales_order_status.h"

#include <array>
#include <utility>

namespace pos {

namespace {

struct SalesOrderStatusLook {
    const char* code;
    const char* label;
    Tone tone;
};

// The size must match the rows: more than 7 do not compile, and fewer leave entries with a null
// code.
constexpr std::array<SalesOrderStatusLook, 7> kSalesOrderStatusLooks{{
    {"QUOTATION", "Quotation", Tone::neutral},
    {"DRAFT", "Draft (to confirm)", Tone::neutral},
    {"CONFIRMED", "To hand over", Tone::info},
    {"PARTIALLY_DISPATCHED", "Partly handed over", Tone::warning},
    {"DISPATCHED", "Handed over", Tone::success},
    {"CLOSED", "Closed", Tone::neutral},
    {"CANCELLED", "Cancelled", Tone::neutral},
}};

// Compares exactly, case included, so "confirmed" gives nullptr. The pointer leads into the
// constant table and needs no freeing.
const SalesOrderStatusLook* salesOrderStatusLookOf(const QString& status)
{
    for (const SalesOrderStatusLook& look : kSalesOrderStatusLooks) {
        if (status == QLatin1String(look.code)) {
            return &look;
        }
    }
    return nullptr;
}

} // namespace

QString salesOrderStatusLabel(const QString& status)
{
    const SalesOrderStatusLook* look = salesOrderStatusLookOf(status);
    return look ? QString::fromLatin1(look->label) : status;
}

Tone salesOrderStatusTone(const QString& status)
{
    const SalesOrderStatusLook* look = salesOrderStatusLookOf(status);
    return look ? look->tone : Tone::neutral;
}

} // namespace pos
