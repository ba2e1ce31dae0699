#pragma once

#include "models/status_look.h"
#include "utils/json.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace pos {

// The steps of a purchase order that depend on its status, in the order the
// panel shows them.
enum class PurchaseStep { approve, receive, closeShort, cancel };

// The status steps offered for the order's "status" to a cashier holding
// `held` (server permission strings); an unknown or empty status offers none.
QList<PurchaseStep> purchaseSteps(const QString& status, const QStringList& held);

// The order's billing totals in paise; absent amounts read 0, a fraction is
// cut toward zero, and only a true "overdue" marks the amount owed.
struct PurchaseBilling {
    qint64 billedMinor = 0;
    qint64 returnedMinor = 0;
    qint64 paidMinor = 0;
    qint64 owedMinor = 0;
    bool overdue = false;

    // What the supplier billed less what went back.
    qint64 netBilledMinor() const { return billedMinor - returnedMinor; }

    bool operator==(const PurchaseBilling&) const = default;
};

PurchaseBilling purchaseBilling(const Json& detail);

// Pay shows only while something is owed, whatever the permissions.
inline bool offersPay(const PurchaseBilling& billing, bool mayPay) { return mayPay && billing.owedMinor > 0; }

// The order's goods receipts (its supplier bills), in the order given.
QList<Json> purchaseReceipts(const Json& detail);

// One supplier bill as its row reads.
struct PurchaseReceiptRow {
    QString id;
    // "GRN-0007 · bill SB/77"
    QString title;
    // "₹1,000.00 · ₹100.00 returned · paid ₹0.00 · owes ₹900.00, due 2025-04-01"
    QString detail;
    // None when the receipt names no state.
    std::optional<StatusLook> state;

    bool operator==(const PurchaseReceiptRow&) const = default;
};

PurchaseReceiptRow purchaseReceiptRow(const Json& receipt);

// The pill of a bill's "payment_state"; a state no table knows shows as it
// came, in slate.
StatusLook billStateLook(const QString& paymentState);

// "/purchases/<id>/<action>", the id escaped as one path segment.
QString purchaseStepPath(const QString& purchaseId, const QString& action);
// The step's body before the sender adds the cashier: the reason, or nothing.
Json purchaseStepBody(const std::optional<QString>& reason);

} // namespace pos
