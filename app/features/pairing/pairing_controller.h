#pragma once

#include "core/db/tables/all_tables.h"
#include "core/providers/notifier.h"
#include "features/pairing/pairing_state.h"
#include "models/transfer/pair_result.h"

#include <QCoroTask>
#include <exception>
#include <functional>
#include <optional>

namespace pos {

class AppDb;
class BackendApi;
class Clock;
class DeviceReporter;
class SecureStore;

// Pairs this till with a terminal of the backend from a pairing code. Every
// outcome is state; nothing is thrown to the screen. A pairing with another
// terminal than the stored one, while unsent or refused bills are stored,
// waits for confirmWipe() before anything is stored or wiped.
class PairingController final : public StateNotifier<PairingState> {
    Q_OBJECT
public:
    struct Hooks {
        // Never fails.
        std::function<QCoro::Task<void>()> refreshLogo;
        // Clears the lock reason and the handover.
        std::function<void()> acknowledge;
    };

    PairingController(AppDb& db, SecureStore& store, BackendApi& api, DeviceReporter& reporter, const Clock& clock, Hooks hooks);

    QCoro::Task<void> pair(QString code);
    // Goes on with the pairing that waits for the bills' loss to be accepted.
    QCoro::Task<void> confirmWipe();
    // Drops the waiting pairing: nothing is stored, the old pairing stays.
    void cancelWipe();

    static QString failureSentence(const std::exception_ptr& failure);
    static QString lossSentence(qint64 bills, qint64 returns = 0, qint64 officeWrites = 0);

private:
    struct Answer {
        PairResult result;
        QString installId;
        std::optional<TerminalConfig> previous;
    };

    QCoro::Task<void> complete(Answer answer);
    void fail(const std::exception_ptr& failure);

    AppDb& m_db;
    SecureStore& m_store;
    BackendApi& m_api;
    DeviceReporter& m_reporter;
    const Clock& m_clock;
    Hooks m_hooks;
    std::optional<Answer> m_waiting;
};

} // namespace pos
