#pragma once

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

namespace pos {

// The sale as billing hands it to the database and the database hands it on
// to receipts. Amounts are paise, rates basis points. Optional texts are
// absent rather than empty.

// One payment. Method codes: "cash", "card", "upi", "on_account", and
// "wallet" for return credit applied to an exchange (stored, not uploaded).
struct NewPayment {
    QString method;
    qint64 amountMinor = 0;
    std::optional<QString> reference; // card approval code or UPI reference

    friend bool operator==(const NewPayment&, const NewPayment&) = default;
};

// One line, in cart order; tax and total as the pricing routine made them.
struct NewSaleItem {
    QString variantId;
    QString sku;
    QString name;
    int quantity = 0;
    qint64 unitPriceMinor = 0; // on the sale's tax basis
    qint64 discountMinor = 0; // on the same basis
    int taxRateBps = 0;
    qint64 taxMinor = 0;
    qint64 lineTotalMinor = 0;

    friend bool operator==(const NewSaleItem&, const NewSaleItem&) = default;
};

// The business account billed, as it stood at the sale. Rebuilt for a reprint
// it has no price list, 0 credit days and possibly an empty legal name.
struct SaleAccount {
    QString customerAccountId;
    QString legalName;
    std::optional<QString> gstin;
    std::optional<QString> priceListId;
    int creditDays = 0;

    friend bool operator==(const SaleAccount&, const SaleAccount&) = default;
};

struct NewSale {
    QString cashierId;
    QString cashierName;
    bool pricesIncludeTax = true; // the till's default basis
    QList<NewSaleItem> items;
    QList<NewPayment> payments; // in the order taken; empty for a bill of 0
    qint64 subtotalMinor = 0;
    qint64 discountMinor = 0;
    qint64 taxMinor = 0;
    qint64 totalMinor = 0;
    std::optional<QString> customerName;
    std::optional<QString> customerPhone; // international form, "+91..."
    std::optional<QString> notes;
    std::optional<SaleAccount> account;
    std::optional<QString> customerPoRef; // only with an account

    // The part of the bill put on the business account.
    qint64 onAccountMinor() const;

    friend bool operator==(const NewSale&, const NewSale&) = default;
};

struct SavedSale {
    QString invoiceNumber;
    QDateTime createdAt; // local time of saving
    NewSale sale;

    friend bool operator==(const SavedSale&, const SavedSale&) = default;
};

} // namespace pos

Q_DECLARE_METATYPE(QList<pos::NewPayment>)
