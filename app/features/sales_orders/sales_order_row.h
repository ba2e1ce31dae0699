#pragma once

#include "utils/json_fwd.h"

#include <QString>
#include <optional>

namespace pos {

// One business customer's order as a list row, and the head of the full
// order.
struct SalesOrderRow {
    QString id;
    QString number; // the sales order's, else the quotation's, else "Draft"
    QString status; // the server's code, shown through salesOrderStatusLabel
    QString legalName;
    QString accountCode;
    std::optional<QString> gstin;
    std::optional<QString> customerPoRef;
    qint64 totalMinor = 0;
    qint64 units = 0;
    qint64 dispatchedUnits = 0;

    // Goods are still to be handed over.
    bool open() const;

    // The customer's name, code and GSTIN come from the top level, else from
    // the nested "account". Strict: a required key missing, or any present
    // key of another type, throws RecordFormatException.
    static SalesOrderRow fromJson(const Json& json);
};

} // namespace pos
