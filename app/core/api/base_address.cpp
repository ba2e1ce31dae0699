#include "core/api/base_address.h"

#include <QHostAddress>
#include <QUrl>
#include <stdexcept>

namespace pos {

QString backendBaseAddress()
{
    const QString fromEnv = qEnvironmentVariable("VANTREL_API_BASE").trimmed();
    return fromEnv.isEmpty() ? QStringLiteral(VANTREL_API_BASE) : fromEnv;
}

QString checkedBaseAddress(const QString& address)
{
    QString trimmed = address.trimmed();
    while (trimmed.endsWith(QLatin1Char('/'))) {
        trimmed.chop(1);
    }
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || url.hasQuery() || url.hasFragment()) {
        throw std::invalid_argument("The backend address is not a valid URL: " + address.toStdString());
    }
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https")) {
        return trimmed;
    }
    if (scheme == QLatin1String("http")) {
        const QString host = url.host();
        const QHostAddress ip(host);
        if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || (!ip.isNull() && ip.isLoopback())) {
            return trimmed;
        }
        throw std::invalid_argument("Plain HTTP is allowed only to this machine: " + address.toStdString());
    }
    throw std::invalid_argument("The backend address must use HTTPS: " + address.toStdString());
}

} // namespace pos
