#pragma once

#include <QString>
#include <stdexcept>

namespace pos {

// A failed call into the OS or the print system: which call, its error code
// and, where the system gives one, its own words. The text reads
// "<function> failed (<system> error <code>[: <reason>])".
class PlatformCallException : public std::runtime_error {
public:
    PlatformCallException(QString function, QString system, long long code, QString reason = {}) :
        std::runtime_error(textOf(function, system, code, reason).toStdString()), m_function(std::move(function)), m_code(code)
    {
    }

    const QString& function() const { return m_function; }
    long long code() const { return m_code; }
    QString text() const { return QString::fromStdString(what()); }

private:
    static QString textOf(const QString& function, const QString& system, long long code, const QString& reason)
    {
        QString out = function + QStringLiteral(" failed (") + system + QStringLiteral(" error ") + QString::number(code);
        if (!reason.isEmpty()) {
            out += QStringLiteral(": ") + reason;
        }
        return out + QLatin1Char(')');
    }

    QString m_function;
    long long m_code;
};

} // namespace pos
