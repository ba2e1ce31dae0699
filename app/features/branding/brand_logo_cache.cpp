/*
 * Keeps the business's logo as a local file whose path is stored in the terminal config. A refresh
 * takes the address from the config row's branding JSON, stops if the stored file already belongs
 * to it, and otherwise downloads, decodes as a check, writes, records the path and deletes the
 * other files. A download, check or write that fails leaves the stored path as it was. The object
 * may be destroyed while a refresh is suspended, so a shared flag is checked before members are
 * used again.
 */
#include "features/branding/brand_logo_cache.h"

#include "core/api/download_client.h"
#include "core/db/terminal_config_store.h"
#include "features/branding/brand_logo_image.h"
#include "models/transfer/pos_branding.h"
#include "utils/work_pool.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

namespace pos {

namespace {

struct Gone { };

} // namespace

BrandLogoCache::BrandLogoCache(
    std::shared_ptr<TerminalConfigStore> config, std::function<QString()> dir, std::shared_ptr<DownloadClient> client) :
    m_config(std::move(config)), m_dir(std::move(dir)), m_client(std::move(client))
{
    if (!m_client) {
        m_client = downloads(SystemClock::instance());
    }
}

std::shared_ptr<DownloadClient> BrandLogoCache::downloads(const Clock& clock)
{
    return std::make_shared<DownloadClient>(std::chrono::seconds(10), std::chrono::seconds(15), clock);
}

// A suspended refresh holds its own copy of this pointer, so it can still read the flag once the
// members are gone.
BrandLogoCache::~BrandLogoCache() { *m_alive = false; }

// The name depends on the address alone: "logo_" and the first 16 of the digest's 40 hex digits. A
// new address therefore gives a new name, while a picture replaced under the same address keeps
// the old one.
QString BrandLogoCache::fileNameFor(const QString& url)
{
    const QByteArray digest = QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha1).toHex();
    return QStringLiteral("logo_") + QString::fromLatin1(digest.left(16));
}

QString BrandLogoCache::defaultDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/brand");
}

QCoro::Task<void> BrandLogoCache::refresh()
{
    try {
        co_await refreshGuarded();
    } catch (...) {
        // The next successful sync tries again.
    }
}

QCoro::Task<void> BrandLogoCache::refreshGuarded()
{
    // Copied into the coroutine's frame before the first suspension, so they stay valid if the
    // cache is destroyed meanwhile.
    const std::shared_ptr<bool> alive = m_alive;
    const std::shared_ptr<TerminalConfigStore> config = m_config;
    const std::shared_ptr<DownloadClient> client = m_client;
    const std::optional<TerminalConfig> row = co_await config->getConfig();
    if (!*alive || !row) {
        co_return;
    }
    const std::optional<QString> url = PosBranding::fromJsonString(row->brandingJson).logoUrl;
    const std::optional<QString> stored = row->logoPath;
    if (!url || url->isEmpty()) {
        // With no address the path is cleared first and the folder emptied after it, so the config
        // does not point at a deleted file.
        if (stored) {
            co_await config->setLogoPath(std::nullopt);
            if (*alive) {
                QCoro::Task<void> cleaning = clean(m_dir(), std::nullopt);
                co_await std::move(cleaning);
            }
        }
        co_return;
    }
    const QUrl address(*url, QUrl::StrictMode);
    if (!isSafeDownloadUrl(address)) {
        qWarning("The brand logo address is ignored: only HTTPS addresses are downloaded (%s)", qPrintable(*url));
        co_return;
    }
    const QString name = fileNameFor(*url);
    // The file must also exist: one deleted from disk is downloaded again although its name still
    // matches.
    if (stored && QFileInfo(*stored).fileName() == name && QFileInfo::exists(*stored)) {
        co_return; // current
    }
    const QByteArray bytes = co_await client->get(address, kMaxBytes);
    if (!*alive || bytes.isEmpty()) {
        co_return;
    }
    // Only a picture is kept as the logo (not a sign-in page, not a
    // program), decoded on the bulk pool with its size checked first.
    const auto check = [bytes] { return !BrandLogoImage::decode(bytes).isNull(); };
    QCoro::Task<bool> checking = WorkPool::bulk().run(check);
    const bool picture = co_await std::move(checking);
    if (!*alive || !picture) {
        qWarning("The brand logo at %s is not kept: it is not an image of at most %d pixels a side", qPrintable(*url),
            BrandLogoImage::kMaxSide);
        co_return;
    }
    // Written and synced on the bulk pool: a sync may land while the
    // cashier bills, and the file may be a couple of MiB.
    const QString folder = m_dir();
    const auto writing = [folder, name, bytes]() -> std::optional<QString> {
        if (!QDir().mkpath(folder)) {
            return std::nullopt;
        }
        const QString path = QDir(folder).filePath(name);
        QSaveFile file(path);
        // QSaveFile replaces the target only on commit, so a short write or a full disk leaves an
        // earlier file of that name whole.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
            return std::nullopt;
        }
        return path;
    };
    QCoro::Task<std::optional<QString>> saving = WorkPool::bulk().run(writing);
    const std::optional<QString> path = co_await std::move(saving);
    if (!path) {
        co_return;
    }
    // Recorded even when the cache is gone, since the frame holds the config; only the cleaning is
    // then left out.
    co_await config->setLogoPath(*path);
    if (*alive) {
        QCoro::Task<void> cleaning = clean(folder, name);
        co_await std::move(cleaning);
    }
}

QCoro::Task<void> BrandLogoCache::clean(QString folder, std::optional<QString> keep)
{
    const auto removing = [folder, keep] {
        const QDir dir(folder);
        if (!dir.exists()) {
            return;
        }
        // Only files directly in the folder are listed, hidden ones included; subfolders stay.
        for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
            if (!keep || entry.fileName() != *keep) {
                QFile::remove(entry.absoluteFilePath());
            }
        }
    };
    QCoro::Task<void> removed = WorkPool::bulk().run(removing);
    co_await std::move(removed);
}

} // namespace pos
