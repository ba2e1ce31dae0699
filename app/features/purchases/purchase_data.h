#pragma once

#include "models/purchase.h"
#include "utils/json_fwd.h"

#include <QList>

namespace pos {

// One summary figure of the purchases list: how many orders, for how much.
struct PurchaseGroup {
    qint64 orders = 0;
    qint64 amountMinor = 0;

    bool operator==(const PurchaseGroup&) const = default;
};

// The four figures over the list, all zero until loaded.
struct PurchaseStats {
    PurchaseGroup total;
    PurchaseGroup received;
    PurchaseGroup pendingDelivery;
    PurchaseGroup pendingInvoice;

    // Every group and both of its numbers are required.
    static PurchaseStats fromJson(const Json& object);

    bool operator==(const PurchaseStats&) const = default;
};

// One answer of the purchases list, in the server's order.
struct PurchaseData {
    QList<Purchase> purchases;
    PurchaseStats stats;

    // "purchases" (each read by purchaseFromJson) and "stats" are required.
    static PurchaseData fromJson(const Json& answer);
};

} // namespace pos
