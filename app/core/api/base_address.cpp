/*
 * Chooses the backend's address and checks addresses before use. backendBaseAddress picks between
 * the environment and the built-in value, while checkedBaseAddress trims an address and throws
 * when its form or scheme is not allowed. Both rely on isLoopbackHost to tell this machine from
 * others.
 */
#include "core/api/base_address.h"

#include <QHostAddress>
#include <QUrl>
#include <stdexcept>

namespace pos {

bool isLoopbackHost(const QUrl& url)
{
    const QString host = url.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    // No name is looked up: a host that is not a literal IP address gives a null QHostAddress and
    // counts as another machine.
    const QHostAddress ip(host);
    return !ip.isNull() && ip.isLoopback();
}

QString backendBaseAddress()
{
    const QString fromEnv = qEnvironmentVariable("VANTREL_API_BASE").trimmed();
    if (fromEnv.isEmpty()) {
        return QStringLiteral(VANTREL_API_BASE);
    }
    // The tokens go wherever this points, so the environment may only choose
    // a backend on this machine (the demo's and the tests' fake backend).
    const QUrl url(fromEnv, QUrl::StrictMode);
    if (url.isValid() && isLoopbackHost(url)) {
        return fromEnv;
    }
    qWarning("VANTREL_API_BASE is ignored: only an address on this machine may replace the built-in backend");
    return QStringLiteral(VANTREL_API_BASE);
}

QString checkedBaseAddress(const QString& address)
{
    QString trimmed = address.trimmed();
    // Request paths begin with "/", so a base ending in "/api//" is cut to "/api" to keep the
    // joined address free of doubled slashes.
    while (trimmed.endsWith(QLatin1Char('/'))) {
        trimmed.chop(1);
    }
    const QUrl url(trimmed, QUrl::StrictMode);
    // With a query or fragment in the base, a path appended to it would become part of that
    // instead of the path.
    if (!url.isValid() || url.host().isEmpty() || url.hasQuery() || url.hasFragment()) {
        throw std::invalid_argument("The backend address is not a valid URL: " + address.toStdString());
    }
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https")) {
        return trimmed;
    }
    if (scheme == QLatin1String("http")) {
        if (isLoopbackHost(url)) {
            return trimmed;
        }
        throw std::invalid_argument("Plain HTTP is allowed only to this machine: " + address.toStdString());
    }
    throw std::invalid_argument("The backend address must use HTTPS: " + address.toStdString());
}

} // namespace pos
