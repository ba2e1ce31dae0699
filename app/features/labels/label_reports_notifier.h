#pragma once

#include "core/providers/notifier.h"
#include "core/providers/provider_container.h"
#include "features/labels/label_report.h"

#include <QCoroTask>
#include <QList>
#include <exception>
#include <memory>

namespace pos {

class AppDb;
class BackendApi;

// The printed-label reports waiting for the connection, kept in device
// preference "label_reports" so they survive a restart. Its state is the
// queue, oldest first.
class LabelReportsNotifier final : public StateNotifier<QList<LabelReport>> {
    Q_OBJECT
public:
    static constexpr auto kPref = "label_reports";

    // Held weakly: work still on its way when the container goes must not
    // keep the database or the backend client past it.
    LabelReportsNotifier(std::weak_ptr<AppDb> db, std::weak_ptr<BackendApi> api);

    // Sends the report: true when it is done with (taken, or refused for
    // good), false when it waits in the queue for the next flush.
    QCoro::Task<bool> report(LabelReport report);
    // Sends every queued report again, in order; never fails. A report
    // queued while this runs stays queued.
    QCoro::Task<void> flush();

    // A failure worth trying again later: no connection, a time-out, or an
    // answer of 408, 429 or 5xx (the backend may have counted it).
    static bool keepsQueued(const std::exception_ptr& failure);

signals:
    void loadFinished();

private:
    // The stored queue goes in front of what is queued now, once per run.
    QCoro::Task<void> load();
    QCoro::Task<bool> send(LabelReport report);
    QCoro::Task<void> keep(QList<LabelReport> queue);

    enum class Load { notYet, running, done };

    std::weak_ptr<AppDb> m_db;
    std::weak_ptr<BackendApi> m_api;
    Load m_load = Load::notYet;
    // The stored queue could not be read: writing would replace reports
    // nobody has seen, so this run keeps its queue in memory only.
    bool m_readFailed = false;
    bool m_flushing = false;
};

// Created on first use and kept for the run.
extern const Provider<LabelReportsNotifier> labelReportsProvider;

} // namespace pos
