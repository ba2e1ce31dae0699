#pragma once

#include "features/release/release_info.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>

namespace pos {

class AppDb;
class Clock;
class DownloadClient;

// Fetches the release manifest at most every 30 minutes (the first check
// after a start and a forced one always download) and keeps it as the
// device preferences "release_latest" and "release_checked_at".
class UpdateChecker {
public:
    static constexpr qint64 kMinSpacingSecs = 1800;
    // A manifest is a few hundred bytes; anything past this is refused.
    static constexpr qint64 kMaxManifestBytes = 1024 * 1024;
    static constexpr auto kLatestPref = "release_latest";
    static constexpr auto kCheckedAtPref = "release_checked_at";

    UpdateChecker(
        std::shared_ptr<AppDb> db, const Clock& clock, QString manifestUrl, std::shared_ptr<DownloadClient> client = {});

    // The last successful download's time; none when absent or unreadable.
    QCoro::Task<std::optional<QDateTime>> checkedAt();
    // The kept manifest; none when absent or no longer readable.
    QCoro::Task<std::optional<ReleaseInfo>> held();
    // Never fails: a failed download keeps what was kept.
    QCoro::Task<std::optional<ReleaseInfo>> refresh(bool force = false);

    bool downloadedSinceStart() const { return *m_downloaded; }

private:
    std::shared_ptr<AppDb> m_db;
    const Clock& m_clock;
    QString m_manifestUrl;
    std::shared_ptr<DownloadClient> m_client;
    std::shared_ptr<bool> m_downloaded = std::make_shared<bool>(false);
};

} // namespace pos
