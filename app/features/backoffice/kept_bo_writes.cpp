#include "features/backoffice/kept_bo_writes.h"

#include "core/db/app_db.h"
#include "core/db/db_provider.h"
#include "utils/json.h"

#include <QPointer>
#include <algorithm>

namespace pos {

KeptBoWrites::KeptBoWrites(std::shared_ptr<AppDb> db) : m_db(std::move(db)) { }

std::optional<KeyedBoSend> KeptBoWrites::kept(const QString& write) const
{
    const auto it = m_kept.find(write);
    if (it == m_kept.end() || !(it->second.outcomeUnknown() || it->second.inFlight())) {
        return std::nullopt;
    }
    return it->second;
}

void KeptBoWrites::follow(const QString& write, const KeyedBoSend& send)
{
    if (send.outcomeUnknown() || send.inFlight()) {
        m_kept.insert_or_assign(write, send);
    } else {
        m_kept.erase(write);
    }
    m_followedAt[write] = ++m_follows;
    emit followed(write);
}

QCoro::Task<std::optional<KeyedBoSend>> KeptBoWrites::keepBeforeSending(KeyedBoSend send, Json body)
{
    KeptOfficeWriteRow row;
    row.write = send.write();
    row.method = send.method();
    row.path = send.path();
    row.scope = send.scope();
    row.changeKey = send.key();
    row.bodyJson = QString::fromStdString(body.dump());
    row.asCashier = send.namesCashier();
    const std::shared_ptr<AppDb> db = m_db;
    QCoro::Task<std::optional<KeptOfficeWriteRow>> keeping = db->keepOfficeWrite(row);
    const std::optional<KeptOfficeWriteRow> earlier = co_await std::move(keeping);
    std::optional<KeyedBoSend> first;
    if (earlier && earlier->changeKey != row.changeKey) {
        first = KeyedBoSend::restored(*earlier);
    }
    co_return first;
}

QCoro::Task<void> KeptBoWrites::letGo(QString write, QString key)
{
    const std::shared_ptr<AppDb> db = m_db;
    try {
        QCoro::Task<void> forgetting = db->forgetOfficeWrite(write, key);
        co_await std::move(forgetting);
    } catch (...) {
        // Left stored, it goes once more and the office answers it as
        // before, under its key.
    }
}

QCoro::Task<void> KeptBoWrites::load()
{
    QPointer<KeptBoWrites> self(this);
    const std::shared_ptr<AppDb> db = m_db;
    const quint64 readFrom = m_follows;
    std::vector<KeptOfficeWriteRow> rows;
    try {
        QCoro::Task<std::vector<KeptOfficeWriteRow>> reading = db->keptOfficeWrites();
        rows = co_await std::move(reading);
    } catch (...) {
        // Unreadable now: what this run holds stays, and the next sync reads again.
        co_return;
    }
    if (!self) {
        co_return;
    }
    const auto followedSinceRead = [&](const QString& write) {
        const auto at = m_followedAt.find(write);
        return at != m_followedAt.end() && at->second > readFrom;
    };
    std::map<QString, KeyedBoSend> now;
    for (const KeptOfficeWriteRow& row : rows) {
        const auto held = m_kept.find(row.write);
        if (followedSinceRead(row.write) || (held != m_kept.end() && held->second.key() == row.changeKey)) {
            // What this run holds is newer than the read, or the same write.
            continue;
        }
        try {
            now.insert_or_assign(row.write, KeyedBoSend::restored(row));
        } catch (const std::exception&) {
            // An unreadable body cannot go again; it stays stored.
        }
    }
    // What this run holds stays while it is stored, on its way, or followed
    // since the read began; the rest was let go meanwhile (a wiped till).
    for (const auto& [write, send] : m_kept) {
        const bool stored = std::any_of(rows.begin(), rows.end(),
            [&](const KeptOfficeWriteRow& row) { return row.write == write && row.changeKey == send.key(); });
        if (stored || send.inFlight() || followedSinceRead(write)) {
            now.insert_or_assign(write, send);
        }
    }
    m_kept = std::move(now);
}

QCoro::Task<void> KeptBoWrites::sendKept(ProviderContainer& ref)
{
    QPointer<KeptBoWrites> self(this);
    QCoro::Task<void> loading = load();
    co_await std::move(loading);
    if (!self) {
        co_return;
    }
    std::vector<std::pair<QString, KeyedBoSend>> due;
    for (const auto& [write, send] : m_kept) {
        if (send.outcomeUnknown() && !send.inFlight()) {
            due.emplace_back(write, send);
        }
    }
    for (const auto& [write, send] : due) {
        if (!send.outcomeUnknown() || send.inFlight()) {
            // Known, or sent again from a dialog, meanwhile: nothing of it
            // is to go from here, least of all an empty body.
            continue;
        }
        try {
            // What went goes again whatever the body given.
            QCoro::Task<Json> sending = send.send(ref, Json());
            co_await std::move(sending);
        } catch (...) {
            // Still unknown, or refused: followed below either way.
        }
        if (!self) {
            co_return;
        }
        follow(write, send);
    }
}

const Provider<KeptBoWrites> keptBoWritesProvider{
    "keptBoWritesProvider",
    [](ProviderContainer& c) {
        auto kept = std::make_shared<KeptBoWrites>(c.read(dbProvider));
        // Read at once, so a form opened soon after a start finds what an
        // earlier run left unknown.
        kept->load();
        return kept;
    },
};

} // namespace pos
