/*
 * Parses the list answer: rows go through SalesOrderRow::fromJson, and the counts object, if sent,
 * is copied key by key.
 */
#include "features/sales_orders/sales_order_list.h"

#include "utils/json_reader.h"

namespace pos {

SalesOrderList SalesOrderList::fromJson(const Json& json)
{
    const detail::JsonReader r(json, "SalesOrderList");
    SalesOrderList list;
    list.rows = r.objects<SalesOrderRow>("sales_orders", SalesOrderRow::fromJson);
    if (const Json* counts = r.optObject("counts")) {
        const detail::JsonReader c(*counts, "SalesOrderList.counts");
        // The keys are not checked against known tabs; an unfamiliar one is stored under its own
        // name.
        for (auto it = counts->begin(); it != counts->end(); ++it) {
            const std::string& key = it.key();
            list.counts.insert(QString::fromStdString(key), c.number(key.c_str(), kMaxCount));
        }
    }
    return list;
}

} // namespace pos
