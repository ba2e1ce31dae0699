#include "utils/invoice_number.h"

namespace pos {

namespace {

constexpr qint64 kOffset = 10000;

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

} // namespace

QString invoiceNumber(const QString& branchCode, qint64 counter, const QString& terminalCode)
{
    if (ownsBranchPrefix(branchCode, terminalCode))
        return terminalCode + u'/' + QString::number(counter).rightJustified(5, u'0');
    return branchCode + u'/' + alphanumeric(terminalCode) + u'/' + QString::number(counter + kOffset);
}

qint64 invoiceCounterFromServer(const QString& branchCode, qint64 serverSequence, const QString& terminalCode)
{
    return ownsBranchPrefix(branchCode, terminalCode) ? serverSequence : serverSequence - kOffset;
}

} // namespace pos
