/*
 * Wires the release feature together: the status notifier reads the controller, which reads the
 * checker, which gets the database, the clock and the manifest address.
 */
#include "features/release/release_providers.h"

#include "core/api/base_address.h"
#include "core/api/download_client.h"
#include "core/config/env.h"
#include "core/db/db_provider.h"
#include "core/providers/clock_provider.h"
#include "utils/clock.h"

#include <QUrl>

#ifndef VANTREL_RELEASE_MANIFEST
// The build may define this itself; it has to be a string literal, because QStringLiteral wraps it
// below.
#define VANTREL_RELEASE_MANIFEST "https://downloads.torv.in/releases/pos/latest.json"
#endif

namespace pos {

QString releaseManifestAddress()
{
    // A value of blanks only counts as unset and falls through to the built-in address without a
    // warning.
    const QString fromEnv = qEnvironmentVariable("VANTREL_RELEASE_MANIFEST").trimmed();
    if (!fromEnv.isEmpty()) {
        const QUrl url(fromEnv, QUrl::StrictMode);
        if (url.isValid() && isLoopbackHost(url)) {
            return fromEnv;
        }
        qWarning("VANTREL_RELEASE_MANIFEST is ignored: only an address on this machine may replace the built-in one");
    }
    return QStringLiteral(VANTREL_RELEASE_MANIFEST);
}

const Provider<UpdateChecker> updateCheckerProvider{
    "updateCheckerProvider",
    [](ProviderContainer& c) {
        // The address is worked out once, when the checker is built. The checker keeps a reference
        // to the clock, so the clock has to outlive it.
        return std::make_shared<UpdateChecker>(c.read(dbProvider), *c.read(clockProvider), releaseManifestAddress());
    },
};

const Provider<ReleaseController> releaseProvider{
    "releaseProvider",
    [](ProviderContainer& c) { return std::make_shared<ReleaseController>(c.read(updateCheckerProvider)); },
};

const Provider<UpdateStatusNotifier> updateStatusProvider{
    "updateStatusProvider",
    [](ProviderContainer& c) { return std::make_shared<UpdateStatusNotifier>(c.read(releaseProvider), Env::appVersion); },
};

} // namespace pos
