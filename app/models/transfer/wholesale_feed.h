#pragma once

#include "utils/json_fwd.h"

#include <QList>
#include <QString>
#include <optional>

namespace pos {

// A business (credit) customer account.
struct BusinessAccount {
    QString id;
    QString customerId;
    QString accountCode;
    QString legalName;
    std::optional<QString> gstin;
    std::optional<QString> billingStateCode;
    std::optional<QString> priceListId;
    std::optional<qint64> creditLimitMinor;
    qint64 creditDays = 0;
    QString status = QStringLiteral("active");
    std::optional<QString> holdReason;
    QString customerName;
    std::optional<QString> phone;

    static BusinessAccount fromJson(const Json& json);
};

// A wholesale price list.
struct PriceListInfo {
    QString id;
    QString name;
    // Unlike the terminal's own setting, absent means prices without tax.
    bool pricesIncludeTax = false;

    static PriceListInfo fromJson(const Json& json);
};

// The price of a variant in a price list from a minimum quantity.
struct ListPrice {
    QString priceListId;
    QString variantId;
    qint64 minQty = 0;
    qint64 priceMinor = 0;

    static ListPrice fromJson(const Json& json);
};

// The answer of GET "/terminal/wholesale".
struct WholesaleFeed {
    bool enabled = false;
    std::optional<QString> version;
    bool unchanged = false;
    QList<BusinessAccount> accounts;
    QList<PriceListInfo> priceLists;
    QList<ListPrice> prices;

    static WholesaleFeed fromJson(const Json& json);
};

} // namespace pos
