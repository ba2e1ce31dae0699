/*
 * Downloads the release manifest, checks it and keeps its text in the device preferences.
 * refresh() decides from the stored time and a flag for this run whether to download, then answers
 * with held(), so callers get what is stored whether or not the download worked. The manifest is
 * stored before the time, and the flag is set last.
 */
#include "features/release/update_checker.h"

#include "core/api/download_client.h"
#include "core/db/app_db.h"
#include "utils/clock.h"
#include "utils/json.h"

#include <QUrl>

namespace pos {

namespace {

// Written without a zone, so checkedAt() reads the text back as local time, matching the
// toLocalTime() in refresh().
const auto kLocalIso = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

} // namespace

UpdateChecker::UpdateChecker(
    std::shared_ptr<AppDb> db, const Clock& clock, QString manifestUrl, std::shared_ptr<DownloadClient> client) :
    m_db(std::move(db)), m_clock(clock), m_manifestUrl(std::move(manifestUrl)), m_client(std::move(client))
{
    if (!m_client) {
        m_client = std::make_shared<DownloadClient>(std::chrono::seconds(10), std::chrono::seconds(10), m_clock);
    }
}

QCoro::Task<std::optional<QDateTime>> UpdateChecker::checkedAt()
{
    const std::shared_ptr<AppDb> db = m_db;
    const std::optional<QString> text = co_await db->getPref(QString::fromLatin1(kCheckedAtPref));
    std::optional<QDateTime> out;
    if (text) {
        const QDateTime t = QDateTime::fromString(*text, Qt::ISODate);
        if (t.isValid()) {
            out = t;
        }
    }
    co_return out;
}

QCoro::Task<std::optional<ReleaseInfo>> UpdateChecker::held()
{
    const std::shared_ptr<AppDb> db = m_db;
    const std::optional<QString> text = co_await db->getPref(QString::fromLatin1(kLatestPref));
    std::optional<ReleaseInfo> out;
    if (text) {
        try {
            const Json json = parseJson(toStd(*text), "release_latest");
            if (!json.is_discarded()) {
                out = ReleaseInfo::fromJson(json);
            }
        } catch (const std::exception&) {
            // A kept manifest that no longer reads means no release.
        }
    }
    co_return out;
}

QCoro::Task<std::optional<ReleaseInfo>> UpdateChecker::refresh(bool force)
{
    // Copied into the coroutine frame before the first wait, so the steps after it do not go
    // through the members.
    const std::shared_ptr<AppDb> db = m_db;
    const std::shared_ptr<DownloadClient> client = m_client;
    const std::shared_ptr<bool> downloaded = m_downloaded;
    const Clock& clock = m_clock;
    const QString address = m_manifestUrl;
    try {
        const std::optional<QDateTime> last = co_await checkedAt();
        // With a check stored at 10:00:00, 10:29:59 is 1799 seconds later and still recent, while
        // 10:30:00 gives 1800 and downloads again.
        const bool recent = last && last->secsTo(clock.now()) < kMinSpacingSecs;
        if (force || !*downloaded || !recent) {
            const QByteArray body = co_await client->get(QUrl(address, QUrl::StrictMode), kMaxManifestBytes);
            // An empty body leaves the kept manifest alone but still counts as a completed check,
            // so the time below moves on.
            if (!body.isEmpty()) {
                const Json json = parseJson(std::string_view(body.constData(), std::size_t(body.size())), "release manifest");
                if (json.is_discarded()) {
                    throw RecordFormatException("release manifest: not JSON");
                }
                // Parsed only for its exceptions: a manifest that does not fit throws here, before
                // it could overwrite the kept one.
                ReleaseInfo::fromJson(json);
                co_await db->setPref(QString::fromLatin1(kLatestPref), QString::fromUtf8(body));
            }
            co_await db->setPref(QString::fromLatin1(kCheckedAtPref), clock.now().toLocalTime().toString(kLocalIso));
            *downloaded = true;
        }
    } catch (const std::exception& e) {
        // The time and the flag are still unset for this attempt, so a failure does not delay the
        // next download.
        qInfo("Release check failed: %s", e.what());
    }
    std::optional<ReleaseInfo> kept;
    try {
        kept = co_await held();
    } catch (...) {
    }
    co_return kept;
}

} // namespace pos
