#pragma once

#include <QDateTime>
#include <QString>

namespace pos {

// The fixed formats of printed bills, independent of the PC's language.

// Paise with Indian grouping, two decimals and no currency sign:
// 123456789 gives "12,34,567.89", -150 gives "-1.50".
QString receiptMoney(qint64 paise);

// "dd-MM-yyyy" and "dd-MM-yyyy HH:mm" (24-hour clock).
QString receiptDate(const QDateTime& at);
QString receiptDateTime(const QDateTime& at);

// A GST rate in basis points: "18%" for a whole percent, else two decimals
// ("2.50%").
QString receiptRate(int bps);

// Half a rate, for the CGST and SGST lines: "9%" of 1800, "2.50%" of 500;
// an odd rate keeps its last half basis point ("0.125%" of 25).
QString receiptHalfRate(int bps);

// A payment method as a bill names it ("Cash", "UPI", "On account"); an
// unknown key as it stands.
QString receiptMethodLabel(const QString& method);

} // namespace pos
