#pragma once

#include "utils/json_fwd.h"

#include <QString>
#include <optional>

namespace pos {

// The business (credit) account of a customer, as the customer page shows it.
struct CustomerBusiness {
    QString accountCode;
    QString legalName;
    std::optional<QString> gstin;
    std::optional<QString> billingState;
    std::optional<QString> priceListName;
    std::optional<qint64> creditLimitMinor;
    qint64 creditDays = 0;
    QString status = QStringLiteral("active");
    std::optional<QString> holdReason;
    qint64 outstandingMinor = 0;
    qint64 overdueMinor = 0;
    std::optional<qint64> availableMinor;

    // Numbers may carry a fraction and are truncated; "credit" may be
    // absent. Throws RecordFormatException naming the key when
    // "account_code" or "legal_name" is missing, or a value has the wrong
    // JSON type.
    static CustomerBusiness fromJson(const Json& json);

    friend bool operator==(const CustomerBusiness&, const CustomerBusiness&) = default;
};

} // namespace pos
