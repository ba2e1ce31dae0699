#pragma once

#include "utils/json_fwd.h"

#include <QMap>
#include <QString>
#include <optional>

namespace pos {

// The release manifest: the newest version, the lowest one that may still
// sell, the notes and an installer address per platform.
struct ReleaseInfo {
    static constexpr auto kThisPlatform = "windows";

    QString version;
    QString minVersion = QStringLiteral("0.0.0");
    QString notes;
    QMap<QString, QString> files;

    // Strict: a missing "version", or a member of another JSON type (null
    // counts as absent for the optional ones), throws RecordFormatException.
    static ReleaseInfo fromJson(const Json& json);

    // The installer address for this device, only when it is HTTPS (HTTP
    // to this machine's loopback); none otherwise.
    std::optional<QString> urlForThisDevice() const;
    // The entry as the manifest gave it, safe or not.
    std::optional<QString> rawUrlForThisDevice() const;

    bool operator==(const ReleaseInfo&) const = default;
};

} // namespace pos
