#pragma once

#include "core/providers/notifier.h"
#include "core/providers/provider_container.h"
#include "features/labels/label_report.h"

#include <QCoroTask>
#include <QList>
#include <QSet>
#include <exception>
#include <memory>

namespace pos {

class AppDb;
class BackendApi;
class Clock;

// The printed-label reports waiting for the connection, kept in device
// preference "label_reports" so they survive a restart. Its state is the
// queue, oldest first.
class LabelReportsNotifier final : public StateNotifier<QList<LabelReport>> {
    Q_OBJECT
public:
    static constexpr auto kPref = "label_reports";

    // The device log's words for a queue that cannot be stored.
    static constexpr auto kLogDevice = "label_printer";
    static constexpr auto kLogAction = "label_reports";

    // Held weakly: work still on its way when the container goes must not
    // keep the database or the backend client past it.
    LabelReportsNotifier(std::weak_ptr<AppDb> db, std::weak_ptr<BackendApi> api, std::shared_ptr<const Clock> clock);

    // Queues the report (stored with its key) and sends it: true when it is
    // done with (taken, or refused for good), false when it waits in the
    // queue for the next flush.
    QCoro::Task<bool> report(LabelReport report);
    // Sends every queued report again, in order; never fails. A report
    // queued while this runs stays queued. A flush asked for while one runs
    // waits for it instead of starting another.
    QCoro::Task<void> flush();

    // A failure worth trying again later: no connection, a time-out, or any
    // answer but a definite refusal (no status, 408, 409, 425, 429, 5xx: the
    // backend may have counted it).
    static bool keepsQueued(const std::exception_ptr& failure);

signals:
    void loadFinished();
    void flushFinished();

private:
    // The stored queue goes in front of what is queued now, once per run;
    // a read that failed is tried again at the next call.
    QCoro::Task<void> load();
    QCoro::Task<bool> send(LabelReport report);
    // Makes `queue` the state and stores it, once the stored queue has been
    // read: writing before would replace reports nobody has seen.
    QCoro::Task<void> keep(QList<LabelReport> queue);
    void logUnreadQueue();

    enum class Load { notYet, running, done };

    std::weak_ptr<AppDb> m_db;
    std::weak_ptr<BackendApi> m_api;
    std::shared_ptr<const Clock> m_clock;
    Load m_load = Load::notYet;
    // Why the last read of the stored queue failed; empty once one worked.
    QString m_readError;
    // The device log has heard of the failing read since the last good one.
    bool m_readFailureLogged = false;
    bool m_flushing = false;
    // Keys of reports that report() is sending now: a flush leaves them be.
    QSet<QString> m_sending;
};

// Created on first use and kept for the run.
extern const Provider<LabelReportsNotifier> labelReportsProvider;

} // namespace pos
