/*
 * Builds the JSON of a complete reports answer, which tests copy and then change in one place.
 */
#pragma once

#include "features/reports/report_data.h"
#include "utils/json.h"

namespace pos::test {

// Profit and average follow from the sales by whole-number division: 150000 gives 37500 and 12500,
// 120000 gives 30000 and 10000.
inline Json reportTotalsJson(qint64 sales)
{
    return Json{{"orders", 12}, {"items", 30}, {"subtotal_minor", sales}, {"discount_minor", 0}, {"tax_minor", 900},
        {"sales_minor", sales}, {"gross_profit_minor", sales / 4}, {"avg_bill_minor", sales / 12}};
}

// A whole answer of the reports endpoint for 1 to 31 March 2025.
inline Json reportJson()
{
    // Leave every field in: the tests for refused answers remove one at a time. The channel's net
    // is subtotal plus tax, 150000 + 900 = 150900.
    return Json{{"trend", {{"unit", "day"}, {"points", Json::array({{{"start", "2025-03-07"}, {"sales_minor", 5000}}})}}},
        {"branch_name", "MG Road, Kochi"}, {"date_from", "2025-03-01"}, {"date_to", "2025-03-31"},
        {"totals", reportTotalsJson(150000)}, {"previous", reportTotalsJson(120000)},
        {"categories", Json::array({{{"name", "Tea"}, {"amount_minor", 100000}}})},
        {"payment_modes", Json::array({{{"method", "cash"}, {"amount_minor", 150000}}})},
        {"channels",
            Json::array({{{"channel", "pos"}, {"orders", 12}, {"items", 30}, {"subtotal_minor", 150000}, {"discount_minor", 0},
                {"tax_minor", 900}, {"net_minor", 150900}}})}};
}

} // namespace pos::test
