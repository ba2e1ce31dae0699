/*
 * Builds one replacement line from JSON; a quantity or line total the reader reports as absent
 * becomes 0, while the name has no fallback here.
 */
#include "models/exchange_line.h"

#include "utils/json_reader.h"

namespace pos {

ExchangeLine ExchangeLine::fromJson(const Json& json)
{
    const detail::JsonReader r(json, "ExchangeLine");
    ExchangeLine out;
    out.name = r.text("name");
    out.quantity = r.optNumber("quantity", kMaxCount).value_or(0);
    out.lineTotalMinor = r.optNumber("line_total_minor", kMaxAmountMinor).value_or(0);
    return out;
}

} // namespace pos
