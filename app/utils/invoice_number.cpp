/*
 * Builds invoice numbers in one of two forms and turns a server sequence back into a local
 * counter. The same prefix test picks the form in all three public functions, so number, prefix
 * and counter agree as long as they are given the same codes.
 */
#include "utils/invoice_number.h"

#include "utils/record_format_exception.h"

#include <string>

namespace pos {

namespace {

constexpr qint64 kOffset = 10000;

// Case matters: "blr1-T1" does not begin with "BLR1" and takes the longer form.
bool ownsBranchPrefix(const QString& branchCode, const QString& terminalCode)
{
    return branchCode.isEmpty() || terminalCode.startsWith(branchCode, Qt::CaseSensitive);
}

QString alphanumeric(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9'))
            out += c;
    }
    return out;
}

void checkRange(qint64 value, const char* what)
{
    if (value < 0 || value > kMaxInvoiceCounter) {
        throw RecordFormatException(std::string("Invoice number: the ") + what + " " + std::to_string(value) + " is outside 0 to "
            + std::to_string(kMaxInvoiceCounter));
    }
}

} // namespace

QString invoiceNumber(const QString& branchCode, qint64 counter, const QString& terminalCode)
{
    checkRange(counter, "counter");
    // Padding never cuts: 42 becomes "00042", and 123456 keeps its six digits.
    if (ownsBranchPrefix(branchCode, terminalCode))
        return terminalCode + u'/' + QString::number(counter).rightJustified(5, u'0');
    return branchCode + u'/' + alphanumeric(terminalCode) + u'/' + QString::number(counter + kOffset);
}

qint64 invoiceCounterFromServer(const QString& branchCode, qint64 serverSequence, const QString& terminalCode)
{
    checkRange(serverSequence, "server's sequence");
    // In the offset form 10042 gives 42, and a sequence of 3 gives -9997.
    return ownsBranchPrefix(branchCode, terminalCode) ? serverSequence : serverSequence - kOffset;
}

QString invoiceNumberPrefix(const QString& branchCode, const QString& terminalCode)
{
    if (ownsBranchPrefix(branchCode, terminalCode))
        return terminalCode + u'/';
    return branchCode + u'/' + alphanumeric(terminalCode) + u'/';
}

} // namespace pos
