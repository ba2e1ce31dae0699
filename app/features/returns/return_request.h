#pragma once

#include "features/returns/replacement_pick.h"
#include "models/new_sale.h"
#include "models/return_bill.h"

#include <QList>
#include <QSet>
#include <QString>
#include <optional>
#include <utility>

namespace pos {

// Everything the return dialog chose, as the booking takes it.
struct ReturnRequest {
    ReturnBill bill;
    // The value of the returned goods that may go back, already capped at
    // the bill's refundable amount.
    qint64 creditMinor = 0;
    std::optional<QString> customerName;
    std::optional<QString> customerPhone;
    // What the customer pays for the replacement; empty when nothing is due.
    QList<NewPayment> payments;
    QString note;
    // Order item id -> units coming back, in the order the lines were first touched.
    QList<std::pair<QString, qint64>> quantities;
    QString reasonCode;
    QString refundMode;
    QList<ReplacementPick> picks; // empty for a plain return
    QSet<QString> writeOffs;
};

} // namespace pos
