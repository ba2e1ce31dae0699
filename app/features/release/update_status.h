#pragma once

#include "features/release/release_info.h"

#include <QString>
#include <optional>

namespace pos {

// Up to date, an update available, or one required before selling on.
struct UpdateStatus {
    enum class Kind { UpToDate, UpdateAvailable, UpdateRequired };

    Kind kind = Kind::UpToDate;
    // Present for the two update kinds.
    std::optional<ReleaseInfo> release;

    static UpdateStatus upToDate() { return {}; }
    static UpdateStatus available(ReleaseInfo r) { return {Kind::UpdateAvailable, std::move(r)}; }
    static UpdateStatus required(ReleaseInfo r) { return {Kind::UpdateRequired, std::move(r)}; }

    bool operator==(const UpdateStatus&) const = default;
};

// -1, 0 or 1. The build suffix after "+" is dropped; the first three parts
// count, a missing or non-numeric part as 0.
int compareVersions(const QString& a, const QString& b);

UpdateStatus statusFor(const QString& runningVersion, const std::optional<ReleaseInfo>& release);

// What the update chip and dialog show, decided apart from the widgets.
struct UpdateDialogText {
    QString title;
    QString body;
    // Empty: no "What's new" section.
    QString notes;
    // None: only "Later" is offered.
    std::optional<QString> downloadUrl;
};

// The chip's label for an available update; none for any other status.
std::optional<QString> updateChipLabel(const UpdateStatus& status);
UpdateDialogText updateDialogText(const ReleaseInfo& release, const QString& runningVersion);
// Shown when the browser could not be opened.
QString openDownloadFallback(const QString& url);

} // namespace pos
