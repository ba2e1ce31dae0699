/*
 * Decides whether the running version may go on, could be updated or must be, and words the result
 * for the screen. Versions are compared as three numbers; statusFor() builds on that, and the text
 * functions work from its result or from the release itself.
 */
#include "features/release/update_status.h"

#include <array>

namespace pos {

namespace {

// "1.4.2+37" gives 1, 4, 2 and "2.1" gives 2, 1, 0. A part must be a number as a whole: "1.4-beta"
// gives 1, 0, 0. A fourth part is ignored.
std::array<qint64, 3> partsOf(const QString& version)
{
    std::array<qint64, 3> parts{0, 0, 0};
    const QString core = version.section(QLatin1Char('+'), 0, 0);
    const QStringList pieces = core.split(QLatin1Char('.'));
    for (qsizetype i = 0; i < pieces.size() && i < 3; ++i) {
        bool ok = false;
        const qint64 n = pieces[i].toLongLong(&ok);
        parts[std::size_t(i)] = ok ? n : 0;
    }
    return parts;
}

} // namespace

int compareVersions(const QString& a, const QString& b)
{
    const auto x = partsOf(a);
    const auto y = partsOf(b);
    // The first differing part decides, as numbers and not as text: 1.10.0 is above 1.9.9 because
    // 10 is greater than 9.
    for (std::size_t i = 0; i < 3; ++i) {
        if (x[i] != y[i]) {
            return x[i] < y[i] ? -1 : 1;
        }
    }
    return 0;
}

UpdateStatus statusFor(const QString& runningVersion, const std::optional<ReleaseInfo>& release)
{
    // Without a release or a running version there is nothing to compare, and the till is not held
    // up for that.
    if (!release || runningVersion.isEmpty()) {
        return UpdateStatus::upToDate();
    }
    // The minimum comes first: running 1.4.0 with a minimum of 1.5.0 and a newest of 1.6.0 is
    // required, not merely available.
    if (compareVersions(runningVersion, release->minVersion) < 0) {
        return UpdateStatus::required(*release);
    }
    // A till ahead of the manifest also counts as up to date, so it is not offered an older
    // version.
    if (compareVersions(runningVersion, release->version) >= 0) {
        return UpdateStatus::upToDate();
    }
    return UpdateStatus::available(*release);
}

std::optional<QString> updateChipLabel(const UpdateStatus& status)
{
    if (status.kind != UpdateStatus::Kind::UpdateAvailable || !status.release) {
        return std::nullopt;
    }
    return QStringLiteral("Update ") + status.release->version;
}

UpdateDialogText updateDialogText(const ReleaseInfo& release, const QString& runningVersion)
{
    UpdateDialogText text;
    text.title = QStringLiteral("Version ") + release.version + QStringLiteral(" is available");
    text.body = QStringLiteral("This till has version ") + runningVersion
        + QStringLiteral(". Install the new version over it: products, bills and pairing are kept.");
    text.notes = release.notes;
    text.downloadUrl = release.urlForThisDevice();
    return text;
}

QString openDownloadFallback(const QString& url) { return QStringLiteral("Open ") + url + QStringLiteral(" in a browser."); }

} // namespace pos
