/*
 * Turns the platform's reachability signal into the list of connection kinds that changed()
 * carries, or falls back to a silent source.
 */
#include "features/sync/connectivity.h"

#include <QNetworkInformation>

namespace pos {

namespace {

QStringList kindsOf(QNetworkInformation* info)
{
    // Only a definite Disconnected gives "none"; an unknown reachability goes on to the medium and
    // so counts as connected.
    if (info->reachability() == QNetworkInformation::Reachability::Disconnected) {
        return {QStringLiteral("none")};
    }
    switch (info->transportMedium()) {
    case QNetworkInformation::TransportMedium::Ethernet:
        return {QStringLiteral("ethernet")};
    case QNetworkInformation::TransportMedium::WiFi:
        return {QStringLiteral("wifi")};
    case QNetworkInformation::TransportMedium::Cellular:
        return {QStringLiteral("mobile")};
    case QNetworkInformation::TransportMedium::Bluetooth:
        return {QStringLiteral("bluetooth")};
    // An unknown medium lands here too, so the list is never empty.
    default:
        return {QStringLiteral("other")};
    }
}

class PlatformConnectivity final : public Connectivity {
    Q_OBJECT
public:
    explicit PlatformConnectivity(QNetworkInformation* info)
    {
        // The medium is read when reachability changes; a switch of medium alone emits nothing.
        connect(info, &QNetworkInformation::reachabilityChanged, this, [this, info] { emit changed(kindsOf(info)); });
    }
};

} // namespace

std::unique_ptr<Connectivity> Connectivity::platform()
{
    // The backend has to be loaded first, as instance() returns null until one is.
    if (QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        if (QNetworkInformation* info = QNetworkInformation::instance()) {
            return std::make_unique<PlatformConnectivity>(info);
        }
    }
    // No backend on this machine: the 900 s timer and the after-sale
    // requests still run the loop.
    return std::make_unique<Connectivity>();
}

} // namespace pos

#include "connectivity.moc"
