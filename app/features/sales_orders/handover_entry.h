#pragma once

#include <QString>
#include <QStringList>

namespace pos {

// What the cashier has typed into the handover dialog, as typed.
struct HandoverEntry {
    // One text per line with something still owed, in the order's item order.
    QStringList quantities;
    QString paidNow;
    QString method = QStringLiteral("cash"); // "cash", "card" or "upi"
    QString reference;
    QString vehicleNumber;
};

} // namespace pos
