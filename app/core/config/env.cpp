/*
 * Fills the program's version text from the build's own macros or from a source the caller passes
 * in.
 */
#include "core/config/env.h"

namespace pos {

QString Env::appVersion;

PackageInfo Env::buildPackageInfo() { return {QStringLiteral(VANTREL_VERSION), QStringLiteral(VANTREL_BUILD_NUMBER)}; }

void Env::loadAppVersion() { loadAppVersion(&Env::buildPackageInfo); }

void Env::loadAppVersion(PackageInfo (*source)())
{
    try {
        // Some platforms report "1.2.3+45"; keep the version part only.
        const QString version = source().version.trimmed();
        // Text without a plus sign is kept whole.
        appVersion = version.section(QLatin1Char('+'), 0, 0);
    } catch (...) {
        // Also drops a version from an earlier load.
        appVersion.clear();
    }
}

} // namespace pos
