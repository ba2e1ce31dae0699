#pragma once

#include <QCoroTask>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace pos {

class Clock;

class DownloadClient;
class TerminalConfigStore;

// A local copy of the business's logo, so the till shows it offline. The
// file is named after the address, so it is fetched again only when the
// address changes or the file has gone. Only what decodes as a logo-sized
// image is kept.
class BrandLogoCache {
public:
    static constexpr qint64 kMaxBytes = 2097152; // 2 MiB

    // dir gives the cache folder; by default "brand" in the per-user
    // application-support folder. The config store must outlive this.
    explicit BrandLogoCache(std::shared_ptr<TerminalConfigStore> config, std::function<QString()> dir = defaultDir,
        std::shared_ptr<DownloadClient> client = {});
    ~BrandLogoCache();

    // The cache's downloads, with their limits on `clock` (which must
    // outlive them); the system clock's when none is given.
    static std::shared_ptr<DownloadClient> downloads(const Clock& clock);

    // Never fails: whatever goes wrong leaves the earlier logo in place.
    QCoro::Task<void> refresh();

    // "logo_" and the first 16 hex digits of the SHA-1 of the address.
    static QString fileNameFor(const QString& url);
    static QString defaultDir();

private:
    QCoro::Task<void> refreshGuarded();
    // Deletes every file of the folder but `keep`, on the bulk pool;
    // sub-folders stay.
    static QCoro::Task<void> clean(QString folder, std::optional<QString> keep);

    std::shared_ptr<TerminalConfigStore> m_config;
    std::function<QString()> m_dir;
    std::shared_ptr<DownloadClient> m_client;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace pos
