#include "native_plugins.h"

#include <QDesktopServices>
#include <QNetworkInformation>
#include <QPrinterInfo>
#include <QTimeZone>
#include <qt6keychain/keychain.h>

namespace pos {

namespace {

// Keeps a library a load-time dependency of the program even where the
// service needs no start: a missing library then stops the program at once.
void keepLinked(const void* symbol)
{
    [[maybe_unused]] static const void* volatile sink = nullptr;
    sink = symbol;
}

struct NativeService {
    const char* name;
    void (*start)();
};

void startConnectivity()
{
    // The platform's reachability backend; the sync loop follows it and
    // works on its timer when there is none.
    QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
}

void startSecureStore()
{
    // The keychain opens the store per job; nothing runs ahead of the
    // first read.
    keepLinked(&QKeychain::ReadPasswordJob::staticMetaObject);
}

void startTimeZone()
{
    // Reads the system zone once, so device reports find it ready.
    (void)QTimeZone::systemTimeZoneId();
}

void startPrinting()
{
    // The print service is asked on first use: asking now could wait on
    // printers found over the network before the window shows.
    keepLinked(reinterpret_cast<const void*>(&QPrinterInfo::availablePrinterNames));
}

void startUrlLauncher()
{
    // Qt's desktop services need no start.
    keepLinked(reinterpret_cast<const void*>(&QDesktopServices::openUrl));
}

constexpr NativeService kNativeServices[] = {
    {"connectivity", startConnectivity},
    {"secure_store", startSecureStore},
    {"time_zone", startTimeZone},
    {"printing", startPrinting},
    {"url_launcher", startUrlLauncher},
};

} // namespace

QStringList registerNativePlugins()
{
    QStringList started;
    for (const NativeService& service : kNativeServices) {
        service.start();
        started << QString::fromLatin1(service.name);
    }
    return started;
}

} // namespace pos
