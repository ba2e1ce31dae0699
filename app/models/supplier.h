#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace pos {

// One recent goods receipt of a supplier; the total in rupees for display.
struct SupplierPurchase {
    QString date;
    QString receiptNumber;
    double total = 0;
};

// A supplier of the business; amounts in rupees for display.
struct Supplier {
    QString id;
    QString name;
    QString code;
    QString phone;
    double outstanding = 0;
    QString lastSupply = QStringLiteral("—");
    bool active = false;
    QString email;
    QString address;
    QString gstin;
    QString terms;
    double totalPurchases = 0;
    double totalPayments = 0;
    QList<SupplierPurchase> recentPurchases;

    // The avatar text: an abbreviation such as "ABC" stays whole, else the
    // first letters of the first two words.
    QString initials() const;

    // The terms text for payment days: "Payment on receipt" for 0, "30 days",
    // empty when the backend gives none.
    static QString termsText(std::optional<qint64> days);
};

} // namespace pos
