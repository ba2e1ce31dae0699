/*
 * Turns paise, dates, GST rates and payment keys into the text a bill prints. The two rate
 * functions share percent(), which works in integers so no floating-point rounding reaches the
 * bill.
 */
#include "features/receipts/receipt_formats.h"

#include "utils/fmt.h"

namespace pos {

namespace {

// units / 10^decimals with exactly that many decimals, then "%".
QString percent(qint64 units, int decimals, qint64 scale)
{
    // The sign is taken off first: integer division would turn -50 / 100 into 0 and lose the
    // minus.
    const QString sign = units < 0 ? QStringLiteral("-") : QString();
    const qint64 magnitude = units < 0 ? -units : units;
    // The remainder is padded with zeros on the left, so 205 basis points give "2.05%", not
    // "2.5%".
    return sign + QString::number(magnitude / scale) + u'.' + QString::number(magnitude % scale).rightJustified(decimals, u'0')
        + u'%';
}

} // namespace

QString receiptMoney(qint64 paise) { return Fmt::minor(paise).remove(QChar(0x20B9)); }

QString receiptDate(const QDateTime& at) { return at.isValid() ? at.toString(QStringLiteral("dd-MM-yyyy")) : QString(); }

QString receiptDateTime(const QDateTime& at)
{
    return at.isValid() ? at.toString(QStringLiteral("dd-MM-yyyy HH:mm")) : QString();
}

QString receiptRate(int bps)
{
    if (bps % 100 == 0)
        return QString::number(bps / 100) + u'%';
    return percent(bps, 2, 100);
}

QString receiptHalfRate(int bps)
{
    // For 25 this is false: 25 * 5 = 125 thousandths, printed as "0.125%".
    if (bps % 2 == 0)
        return receiptRate(bps / 2);
    // Half of an odd rate ends in half a basis point: thousandths of a percent.
    return percent(qint64(bps) * 5, 3, 1000);
}

QString receiptMethodLabel(const QString& method)
{
    if (method == QLatin1String("cash"))
        return QStringLiteral("Cash");
    if (method == QLatin1String("card"))
        return QStringLiteral("Card");
    if (method == QLatin1String("upi"))
        return QStringLiteral("UPI");
    if (method == QLatin1String("on_account"))
        return QStringLiteral("On account");
    return method;
}

} // namespace pos
