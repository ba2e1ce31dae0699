#pragma once

#include <QString>

namespace pos {

// What the platform reports about the installed program.
struct PackageInfo {
    QString version;
    QString buildNumber;
};

// Configuration of the running program.
class Env {
public:
    // The installed version without build number; empty until loaded, or
    // when it could not be read.
    static QString appVersion;

    // Fills appVersion once at start. A failing source leaves it empty.
    static void loadAppVersion();
    static void loadAppVersion(PackageInfo (*source)());

    // The package information this build carries.
    static PackageInfo buildPackageInfo();
};

} // namespace pos
