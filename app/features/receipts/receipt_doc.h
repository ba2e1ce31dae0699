#pragma once

#include "features/receipts/receipt_seller.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace pos {

// One bill line. With prices that include tax amountMinor is the line total;
// with prices before tax it equals taxableMinor and the tax comes on top.
struct ReceiptLine {
    QString name;
    std::optional<QString> hsn;
    int quantity = 0;
    qint64 unitPriceMinor = 0;
    qint64 discountMinor = 0;
    qint64 amountMinor = 0; // quantity × unit price − discount
    int rateBps = 0;
    qint64 taxableMinor = 0; // line total − tax
    qint64 taxMinor = 0;

    friend bool operator==(const ReceiptLine&, const ReceiptLine&) = default;
};

struct ReceiptPayment {
    QString method; // "cash", "card", "upi", "on_account" as stored
    qint64 amountMinor = 0;
    std::optional<QString> reference;

    friend bool operator==(const ReceiptPayment&, const ReceiptPayment&) = default;
};

// The lines of one GST rate, summed.
struct TaxRow {
    int rateBps = 0;
    qint64 taxableMinor = 0;
    qint64 taxMinor = 0;

    friend bool operator==(const TaxRow&, const TaxRow&) = default;
};

// The printable bill, worked out once from a saved sale; the roll layout and
// the A4 invoice only read it.
struct ReceiptDoc {
    ReceiptSeller seller;
    QString billNo;
    QDateTime issuedAt;
    QString cashierName;
    QList<ReceiptLine> lines;
    bool pricesIncludeTax = true;
    qint64 grossMinor = 0; // sum of quantity × unit price
    qint64 discountMinor = 0;
    qint64 taxableMinor = 0;
    qint64 taxMinor = 0; // as stored with the sale
    qint64 totalMinor = 0; // as stored with the sale
    bool interState = false; // IGST instead of CGST + SGST
    QList<TaxRow> taxRows; // ascending by rate
    QList<ReceiptPayment> payments;
    std::optional<QString> placeOfSupply; // "Karnataka (29)"
    std::optional<QString> buyerName;
    std::optional<QString> buyerPhone;
    std::optional<QString> buyerGstin;
    std::optional<QString> customerPoRef;
    qint64 onAccountMinor = 0;
    std::optional<QDateTime> dueDate;
    std::optional<qint64> cashTenderedMinor;
    std::optional<QDateTime> reprintedAt;
    // Made from a sale read back from the database, which no longer knows
    // the account's credit days: such a bill states no due date.
    bool rebuilt = false;

    // The same bill printed again at `at`: no change is shown on it.
    ReceiptDoc reprint(const QDateTime& at) const;

    qint64 quantity() const;
    // Paid in cash ("cash" payments only).
    qint64 cashMinor() const;
    // Only when cash was tendered, some of the bill was paid in cash and more
    // was handed over than that.
    std::optional<qint64> changeMinor() const;
    QString amountInWords() const;

    friend bool operator==(const ReceiptDoc&, const ReceiptDoc&) = default;
};

} // namespace pos
