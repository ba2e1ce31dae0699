#include "features/labels/label_reports_notifier.h"

#include "core/api/api_errors.h"
#include "core/api/backend_api.h"
#include "core/api/request_failure.h"
#include "core/db/app_db.h"
#include "core/db/db_provider.h"
#include "features/gate/backend_provider.h"
#include "utils/json.h"

#include <QCoroSignal>
#include <QSet>

namespace pos {

const Provider<LabelReportsNotifier> labelReportsProvider{
    "labelReportsProvider",
    [](ProviderContainer& c) { return std::make_shared<LabelReportsNotifier>(c.read(dbProvider), c.read(backendProvider)); },
};

LabelReportsNotifier::LabelReportsNotifier(std::weak_ptr<AppDb> db, std::weak_ptr<BackendApi> api) :
    m_db(std::move(db)), m_api(std::move(api))
{
}

bool LabelReportsNotifier::keepsQueued(const std::exception_ptr& failure)
{
    if (isNetworkError(failure)) {
        return true;
    }
    try {
        std::rethrow_exception(failure);
    } catch (const RequestFailure& f) {
        const std::optional<int> status = f.status();
        return status && (*status >= 500 || *status == 408 || *status == 429);
    } catch (...) {
        return false;
    }
}

QCoro::Task<bool> LabelReportsNotifier::report(LabelReport r)
{
    QCoro::Task<bool> sending = send(r);
    const bool done = co_await std::move(sending);
    if (!done) {
        QCoro::Task<void> loading = load();
        co_await std::move(loading);
        QList<LabelReport> queue = state();
        queue.append(std::move(r));
        QCoro::Task<void> keeping = keep(std::move(queue));
        co_await std::move(keeping);
    }
    co_return done;
}

QCoro::Task<void> LabelReportsNotifier::flush()
{
    QCoro::Task<void> loading = load();
    co_await std::move(loading);
    if (state().isEmpty() || m_flushing) {
        co_return;
    }
    m_flushing = true;
    const QList<LabelReport> sending = state();
    QList<LabelReport> failed;
    QSet<QString> sent;
    for (const LabelReport& r : sending) {
        sent.insert(r.key);
        QCoro::Task<bool> attempt = send(r);
        if (!co_await std::move(attempt)) {
            failed.append(r);
        }
    }
    // Reports queued meanwhile were not part of this pass: they stay.
    QList<LabelReport> next = failed;
    for (const LabelReport& r : state()) {
        if (!sent.contains(r.key)) {
            next.append(r);
        }
    }
    m_flushing = false;
    QCoro::Task<void> keeping = keep(std::move(next));
    co_await std::move(keeping);
}

QCoro::Task<bool> LabelReportsNotifier::send(LabelReport r)
{
    const QString path = QStringLiteral("/label-requests/") + BackendApi::pathSegment(r.requestId) + QStringLiteral("/printed");
    BackOfficeRequest request;
    request.body = r.body();
    request.idempotencyKey = r.key;
    std::exception_ptr failure;
    try {
        QCoro::Task<std::optional<Json>> posting;
        {
            // Not held while the answer is awaited.
            const std::shared_ptr<BackendApi> api = m_api.lock();
            if (!api) {
                co_return false; // the run is ending: it stays queued
            }
            posting = api->backOffice("POST", path, std::move(request));
        }
        co_await std::move(posting);
    } catch (...) {
        failure = std::current_exception();
    }
    co_return !failure || !keepsQueued(failure);
}

QCoro::Task<void> LabelReportsNotifier::load()
{
    if (m_load == Load::done) {
        co_return;
    }
    if (m_load == Load::running) {
        auto finished = qCoro(this, &LabelReportsNotifier::loadFinished);
        co_await std::move(finished);
        co_return;
    }
    m_load = Load::running;
    std::optional<QString> text;
    try {
        const std::shared_ptr<AppDb> db = m_db.lock();
        if (!db) {
            throw std::runtime_error("the database is closed");
        }
        QCoro::Task<std::optional<QString>> reading = db->getPref(QString::fromLatin1(kPref));
        text = co_await std::move(reading);
    } catch (...) {
        m_readFailed = true;
    }
    QList<LabelReport> stored;
    if (text) {
        try {
            const Json list = parseJson(text->toStdString(), "label reports");
            if (!list.is_array()) {
                throw RecordFormatException("label reports: not a list");
            }
            for (const Json& entry : list) {
                stored.append(LabelReport::fromJson(entry));
            }
        } catch (const std::exception&) {
            // Unreadable: dropped, and replaced by the next write.
            stored.clear();
        }
    }
    m_load = Load::done;
    if (!stored.isEmpty()) {
        setState(stored + state());
    }
    emit loadFinished();
}

QCoro::Task<void> LabelReportsNotifier::keep(QList<LabelReport> queue)
{
    setState(queue);
    if (m_readFailed) {
        co_return;
    }
    std::optional<QString> text;
    if (!queue.isEmpty()) {
        Json list = Json::array();
        for (const LabelReport& r : queue) {
            list.push_back(r.toJson());
        }
        text = QString::fromStdString(list.dump());
    }
    const std::shared_ptr<AppDb> db = m_db.lock();
    if (!db) {
        co_return;
    }
    try {
        QCoro::Task<void> writing = db->setPref(QString::fromLatin1(kPref), text);
        co_await std::move(writing);
    } catch (...) {
        // The queue in memory stays in use; the next change writes it again.
    }
}

} // namespace pos
