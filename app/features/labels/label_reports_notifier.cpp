#include "features/labels/label_reports_notifier.h"

#include "core/api/api_errors.h"
#include "core/api/backend_api.h"
#include "core/api/request_failure.h"
#include "core/db/app_db.h"
#include "core/db/db_provider.h"
#include "core/db/tables/hardware_events.h"
#include "core/providers/clock_provider.h"
#include "features/gate/backend_provider.h"
#include "utils/json.h"

#include <QCoroSignal>
#include <QSet>

namespace pos {

const Provider<LabelReportsNotifier> labelReportsProvider{
    "labelReportsProvider",
    [](ProviderContainer& c) {
        return std::make_shared<LabelReportsNotifier>(c.read(dbProvider), c.read(backendProvider), c.read(clockProvider));
    },
};

LabelReportsNotifier::LabelReportsNotifier(
    std::weak_ptr<AppDb> db, std::weak_ptr<BackendApi> api, std::shared_ptr<const Clock> clock) :
    m_db(std::move(db)), m_api(std::move(api)), m_clock(std::move(clock))
{
}

bool LabelReportsNotifier::keepsQueued(const std::exception_ptr& failure)
{
    if (isNetworkError(failure) || wasNothingSent(failure)) {
        return true;
    }
    try {
        std::rethrow_exception(failure);
    } catch (const RequestFailure&) {
        // Only the office's own refusal drops it; an answer that may hide a
        // booking (no status, 5xx, 408, 409, 425, 429) is sent again under
        // its key.
        return !isDefiniteRefusal(failure);
    } catch (...) {
        return false;
    }
}

QCoro::Task<bool> LabelReportsNotifier::report(LabelReport r)
{
    // Stored before it is sent: a till stopped while the post is on its way
    // sends it again after the restart, under the same key, instead of
    // forgetting labels the backend may never have heard of.
    m_sending.insert(r.key);
    QList<LabelReport> queued = state();
    queued.append(r);
    QCoro::Task<void> queueing = keep(std::move(queued));
    co_await std::move(queueing);
    QCoro::Task<bool> sending = send(r);
    const bool done = co_await std::move(sending);
    m_sending.remove(r.key);
    if (done) {
        QList<LabelReport> rest;
        for (const LabelReport& q : state()) {
            if (q.key != r.key) {
                rest.append(q);
            }
        }
        QCoro::Task<void> keeping = keep(std::move(rest));
        co_await std::move(keeping);
    }
    co_return done;
}

QCoro::Task<void> LabelReportsNotifier::flush()
{
    if (m_flushing) {
        // The running pass posts what is queued: whoever asked (a read of
        // the requests) goes on only once it has.
        auto finished = qCoro(this, &LabelReportsNotifier::flushFinished);
        co_await std::move(finished);
        co_return;
    }
    m_flushing = true;
    QCoro::Task<void> loading = load();
    co_await std::move(loading);
    QList<LabelReport> sending;
    for (const LabelReport& r : state()) {
        if (!m_sending.contains(r.key)) {
            sending.append(r);
        }
    }
    if (!sending.isEmpty()) {
        QList<LabelReport> failed;
        QSet<QString> sent;
        for (const LabelReport& r : sending) {
            sent.insert(r.key);
            QCoro::Task<bool> attempt = send(r);
            if (!co_await std::move(attempt)) {
                failed.append(r);
            }
        }
        // Reports queued meanwhile, or on their way in report(), were not
        // part of this pass: they stay.
        QList<LabelReport> next = failed;
        for (const LabelReport& r : state()) {
            if (!sent.contains(r.key)) {
                next.append(r);
            }
        }
        QCoro::Task<void> keeping = keep(std::move(next));
        co_await std::move(keeping);
    }
    m_flushing = false;
    emit flushFinished();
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
    QString failure;
    try {
        const std::shared_ptr<AppDb> db = m_db.lock();
        if (!db) {
            throw std::runtime_error("the database is closed");
        }
        QCoro::Task<std::optional<QString>> reading = db->getPref(QString::fromLatin1(kPref));
        text = co_await std::move(reading);
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failure = QStringLiteral("unknown failure");
    }
    if (!failure.isEmpty()) {
        // Read again before the next write.
        m_readError = failure;
        m_load = Load::notYet;
        emit loadFinished();
        co_return;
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
    m_readError.clear();
    m_readFailureLogged = false;
    if (!stored.isEmpty()) {
        setState(stored + state());
    }
    emit loadFinished();
}

QCoro::Task<void> LabelReportsNotifier::keep(QList<LabelReport> queue)
{
    setState(queue);
    if (m_load != Load::done) {
        QCoro::Task<void> loading = load();
        co_await std::move(loading);
    }
    if (m_load != Load::done) {
        // Writing now would replace reports stored earlier that nobody has
        // read; this run keeps its queue in memory until a read works.
        logUnreadQueue();
        co_return;
    }
    std::optional<QString> text;
    if (!state().isEmpty()) {
        Json list = Json::array();
        for (const LabelReport& r : state()) {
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

void LabelReportsNotifier::logUnreadQueue()
{
    if (m_readFailureLogged || m_readError.isEmpty()) {
        return;
    }
    const std::shared_ptr<AppDb> db = m_db.lock();
    if (!db) {
        return;
    }
    m_readFailureLogged = true;
    auto row = HardwareEventsCompanion()
                   .set(&HardwareEventRow::at, m_clock->now())
                   .set(&HardwareEventRow::device, QString::fromLatin1(kLogDevice))
                   .set(&HardwareEventRow::action, QString::fromLatin1(kLogAction))
                   .set(&HardwareEventRow::outcome, QStringLiteral("failed"))
                   .set(&HardwareEventRow::message,
                       QStringLiteral("The printed-label reports waiting for the server could not be read, so new reports "
                                      "are kept only until the till closes."))
                   .set(&HardwareEventRow::detail, std::optional<QString>(m_readError));
    const auto writing = [](std::shared_ptr<AppDb> db, HardwareEventsCompanion row) -> QCoro::Task<void> {
        try {
            QCoro::Task<void> adding = db->addHardwareEvent(std::move(row));
            co_await std::move(adding);
        } catch (...) {
            // A database that cannot read the queue may not take this either.
        }
    };
    writing(db, std::move(row));
}

} // namespace pos
