#pragma once

#include "models/bill_line.h"
#include "utils/json_fwd.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace pos {

// A past bill opened for a return, with the business's return policy.
struct ReturnBill {
    QString orderId;
    QString billNumber;
    QDateTime placedAt; // local
    qint64 totalMinor = 0;
    qint64 refundableMinor = 0; // the most that can still go back on it
    std::optional<QString> customerName;
    std::optional<QString> customerPhone;
    bool windowOpen = false;
    qint64 windowDays = 0; // 0: no returns on counter bills
    std::optional<QDate> closesOn;
    bool exchangesEnabled = false;
    bool storeCreditEnabled = false;
    QList<BillLine> lines; // in the server's order

    bool hasCustomer() const { return customerPhone && !customerPhone->isEmpty(); }

    // "window", "policy" and "lines" are required; the flags count only
    // when they are JSON true.
    static ReturnBill fromJson(const Json& json);

    friend bool operator==(const ReturnBill&, const ReturnBill&) = default;
};

} // namespace pos
