#pragma once

#include <QString>

namespace pos {

// The largest counter an invoice number shows (fifteen digits). Below 2^53,
// so a backend that keeps numbers as doubles still sends it exactly, and far
// enough below 2^63 that the 10000 offset and the next sales never overflow.
inline constexpr qint64 kMaxInvoiceCounter = 999'999'999'999'999;

// The invoice number of a sale from the branch code, the new value of the
// till's invoice counter and the terminal code.
// A terminal code that already begins with the branch code (an empty branch
// code begins every code) stands for itself: BLR1-T1/00042, the counter
// padded to five digits. Otherwise the branch goes in front, the terminal
// code keeps only A-Z, a-z and 0-9, and the counter is offset by 10000 so
// these numbers never collide with the first form: BLR1/T01/10042.
// Throws RecordFormatException for a counter below 0 or above
// kMaxInvoiceCounter.
QString invoiceNumber(const QString& branchCode, qint64 counter, const QString& terminalCode);

// The local counter that continues the backend's last recorded sequence:
// the inverse of the 10000 offset above. May come out below 0; the caller
// keeps the larger of this and the counter it holds. Throws
// RecordFormatException for a sequence below 0 or above kMaxInvoiceCounter.
qint64 invoiceCounterFromServer(const QString& branchCode, qint64 serverSequence, const QString& terminalCode);

// What every invoice number of this branch and terminal code begins with:
// the number up to and including its last '/', before the digits.
QString invoiceNumberPrefix(const QString& branchCode, const QString& terminalCode);

} // namespace pos
