#pragma once

#include "models/customer_business.h"
#include "models/customer_type.h"

#include <QList>
#include <QString>
#include <optional>

namespace pos {

// One of a customer's recent bills; the total in rupees for display.
struct CustomerTransaction {
    QString date;
    qint64 items = 0;
    double total = 0;
};

// A retail customer of the business.
struct Customer {
    QString id;
    QString name; // the name, else the phone, else empty
    QString phone;
    CustomerType type = CustomerType::regular;
    qint64 loyaltyPoints = 0;
    double storeCredit = 0;
    qint64 totalOrders = 0;
    QString lastOrder = QStringLiteral("—");
    QString email;
    QString address;
    QString notes;
    QList<CustomerTransaction> recentBills;
    std::optional<QString> accountCode;
    std::optional<CustomerBusiness> business;

    // Up to two upper-case letters for the avatar: "green leaf cafe" gives GC.
    QString initials() const;
};

} // namespace pos
