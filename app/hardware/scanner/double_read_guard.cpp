/*
 * Decides whether a scanned code is a new read or a quick repeat of the last accepted one, and
 * words the log entry for a repeat.
 */
#include "hardware/scanner/double_read_guard.h"

namespace pos {

bool DoubleReadGuard::accept(const QString& code, const QDateTime& at)
{
    // After a read at 0 ms a repeat at 349 ms is dropped and one at 350 ms taken. Only the last
    // code is remembered, so A, B, A are all accepted.
    if (m_code && *m_code == code && m_at.isValid() && m_at.msecsTo(at) < windowMs) {
        return false;
    }
    m_code = code;
    m_at = at;
    return true;
}

QString DoubleReadGuard::logMessage(const QString& where, const QString& code)
{
    return where + QStringLiteral(": \"") + code + QStringLiteral("\" came twice within ") + QString::number(windowMs)
        + QStringLiteral(" ms; added once.");
}

QString DoubleReadGuard::logDetail()
{
    return QStringLiteral(
        "The scanner may be in auto or continuous mode. Set a longer \"same code delay\" in its manual if this repeats.");
}

} // namespace pos
