#pragma once

#include <QString>
#include <stdexcept>

namespace pos {

// A failure that carries one sentence for the cashier, and optionally a
// technical detail for the device log or the details fold. Each feature's
// exception (CheckoutException, StockException, ...) derives from it, so a
// screen shows the sentence without knowing the feature.
class UserFacingException : public std::runtime_error {
public:
    explicit UserFacingException(const QString& message, const QString& detail = {}) :
        std::runtime_error(
            (detail.isEmpty() ? message : message + QStringLiteral(" (") + detail + QLatin1Char(')')).toStdString()),
        m_message(message),
        m_detail(detail)
    {
    }

    const QString& message() const { return m_message; }
    const QString& detail() const { return m_detail; }

private:
    QString m_message;
    QString m_detail;
};

} // namespace pos
