/*
 * Derives totals and change from a bill's stored lines and payments on each call, keeping no
 * cached sums.
 */
#include "features/receipts/receipt_doc.h"

#include "features/receipts/rupees_in_words.h"

namespace pos {

ReceiptDoc ReceiptDoc::reprint(const QDateTime& at) const
{
    ReceiptDoc copy = *this;
    copy.reprintedAt = at;
    // With the tendered cash gone, changeMinor() returns nothing on the copy; the bill it was
    // copied from keeps its own.
    copy.cashTenderedMinor.reset();
    return copy;
}

qint64 ReceiptDoc::quantity() const
{
    qint64 sum = 0;
    for (const ReceiptLine& line : lines)
        sum += line.quantity;
    return sum;
}

qint64 ReceiptDoc::cashMinor() const
{
    qint64 sum = 0;
    for (const ReceiptPayment& p : payments) {
        if (p.method == QLatin1String("cash"))
            sum += p.amountMinor;
    }
    return sum;
}

std::optional<qint64> ReceiptDoc::changeMinor() const
{
    const qint64 cash = cashMinor();
    // 50000 tendered against 45000 paid in cash gives 5000; an exact 45000 gives nothing rather
    // than zero.
    if (!cashTenderedMinor || cash == 0 || *cashTenderedMinor <= cash)
        return std::nullopt;
    return *cashTenderedMinor - cash;
}

QString ReceiptDoc::amountInWords() const { return rupeesInWords(totalMinor); }

} // namespace pos
