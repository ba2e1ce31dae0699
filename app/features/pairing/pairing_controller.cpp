/*
 * Trades a pairing code for tokens and a terminal, then stores both. pair() fetches the answer
 * and, if another terminal's pairing would lose kept work, parks it in m_waiting and asks;
 * confirmWipe() resumes it and cancelWipe() drops it. Both ways of going on end in complete(),
 * which does the storing and undoes the token change on failure. Exceptions are kept in a pointer
 * and handled after the catch block, because C++ allows no co_await inside a handler.
 */
#include "features/pairing/pairing_controller.h"

#include "core/api/api_errors.h"
#include "core/api/backend_api.h"
#include "core/api/device_reporter.h"
#include "core/api/request_failure.h"
#include "core/db/app_db.h"
#include "core/storage/secure_store.h"
#include "utils/clock.h"

#include <QStringList>

namespace pos {

namespace {

const auto kEnterCode = QStringLiteral("Enter the pairing code");

// Rethrowing is the way to get at the type behind an exception_ptr; anything but a RequestFailure
// has no status.
std::optional<int> pairingStatusOf(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const RequestFailure& f) {
        return f.status();
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace

PairingController::PairingController(
    AppDb& db, SecureStore& store, BackendApi& api, DeviceReporter& reporter, const Clock& clock, Hooks hooks) :
    m_db(db), m_store(store), m_api(api), m_reporter(reporter), m_clock(clock), m_hooks(std::move(hooks))
{
}

QString PairingController::failureSentence(const std::exception_ptr& failure)
{
    if (isNetworkError(failure)) {
        return QStringLiteral("No internet connection. Pairing needs to be online.");
    }
    // A failure without a status becomes 0 and so gets the general sentence.
    switch (pairingStatusOf(failure).value_or(0)) {
    case 401:
        return QStringLiteral("That pairing code isn't valid or has expired. Ask a manager for a new one.");
    case 429:
        return QStringLiteral("Too many wrong codes. Wait a few minutes and try again.");
    case 409: {
        // The backend's own message is preferred for a conflict, unless it is missing or blank.
        const std::optional<QString> message = apiErrorMessage(failure);
        if (message && !message->trimmed().isEmpty()) {
            return *message;
        }
        return QStringLiteral("This terminal cannot be paired right now.");
    }
    default:
        return QStringLiteral("Pairing failed. Please try again.");
    }
}

QString PairingController::lossSentence(qint64 bills, qint64 returns, qint64 officeWrites)
{
    QStringList parts;
    // Bills are named even at zero when nothing else is counted, so the list is never empty and
    // takeLast() below has an entry to take.
    if (bills > 0 || (returns <= 0 && officeWrites <= 0)) {
        parts << (bills == 1 ? QStringLiteral("1 bill") : QStringLiteral("%1 bills").arg(bills));
    }
    if (returns > 0) {
        parts << (returns == 1 ? QStringLiteral("1 return or exchange") : QStringLiteral("%1 returns or exchanges").arg(returns));
    }
    if (officeWrites > 0) {
        parts << (officeWrites == 1 ? QStringLiteral("1 back-office entry")
                                    : QStringLiteral("%1 back-office entries").arg(officeWrites));
    }
    // The last part is joined with "and", the others with commas: 1, 2 and 3 give "1 bill, 2
    // returns or exchanges and 3 back-office entries".
    const QString last = parts.takeLast();
    const QString what = parts.isEmpty() ? last : parts.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
    return QStringLiteral("This code belongs to another terminal. This PC still holds %1 that the office has not "
                          "accepted; pairing with this code wipes them and they will be lost. To send them instead, "
                          "pair again with this PC's own terminal.")
        .arg(what);
}

QCoro::Task<void> PairingController::pair(QString code)
{
    if (state().busy) {
        co_return;
    }
    // A new attempt drops an answer still waiting for confirmation, even if the new code is blank.
    m_waiting.reset();
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty()) {
        setState(PairingState::failed(kEnterCode));
        co_return;
    }
    setState(PairingState::running());

    std::exception_ptr failure;
    std::optional<Answer> answer;
    qint64 lost = 0;
    qint64 lostReturns = 0;
    qint64 lostOfficeWrites = 0;
    try {
        Answer a;
        a.previous = co_await m_db.getConfig();
        a.installId = co_await m_store.installId();
        const Json report = co_await m_reporter.collect();
        a.result = co_await m_api.pair(trimmed, a.installId, QStringLiteral("windows"), report);
        // For a first pairing or the same terminal the counts stay 0, so no question is asked.
        if (a.previous && a.previous->terminalId != a.result.terminal.terminalId) {
            // A wipe would drop these: ask first, before anything is stored.
            const QueueReport queue = co_await m_db.queueReport();
            // Refused bills count as lost too: 3 unsent and 1 refused are shown as 4.
            lost = queue.unsent + queue.refused;
            lostReturns = co_await m_db.keptReturnCount();
            lostOfficeWrites = co_await m_db.keptOfficeWriteCount();
        }
        // Set only after the counts are read, so a failed count ends the pairing instead of
        // skipping the question.
        answer = std::move(a);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // Nothing was stored yet: a first pairing has no tokens to remove, a
        // re-pairing keeps its own.
        fail(failure);
        co_return;
    }
    if (lost > 0 || lostReturns > 0 || lostOfficeWrites > 0) {
        // Parked before the state changes, so a listener that confirms at once finds it.
        m_waiting = std::move(answer);
        setState(PairingState::asking(lost, lostReturns, lostOfficeWrites));
        co_return;
    }
    co_await complete(std::move(*answer));
}

QCoro::Task<void> PairingController::confirmWipe()
{
    if (!m_waiting || state().busy) {
        co_return;
    }
    // Taken out before the first await, so a second confirmation finds nothing waiting and
    // returns.
    Answer answer = std::move(*m_waiting);
    m_waiting.reset();
    setState(PairingState::running());
    co_await complete(std::move(answer));
}

void PairingController::cancelWipe()
{
    // Returning here keeps a running request or a shown error from being reset to the idle state.
    if (!m_waiting) {
        return;
    }
    m_waiting.reset();
    setState(PairingState{});
}

QCoro::Task<void> PairingController::complete(Answer answer)
{
    std::exception_ptr failure;
    bool tokensSaved = false;
    bool wiped = false;
    std::optional<TokenPair> previousTokens;
    try {
        // Read before the new tokens overwrite them, so that a failure can put them back.
        previousTokens = co_await m_store.readTokens();
        co_await m_store.saveTokens(answer.result.tokens);
        tokensSaved = true;
        // Fetched before the wipe, so a failed request leaves the database untouched.
        const CashierSync cashiers = co_await m_api.cashiers();
        // Also reached without a question, when another terminal was given but nothing kept would
        // be lost.
        if (answer.previous && answer.previous->terminalId != answer.result.terminal.terminalId) {
            // Set before the wipe starts: if the wipe throws halfway, the old tokens must not come
            // back for a row that may be gone.
            wiped = true;
            co_await m_db.wipe();
        }
        const QDateTime now = m_clock.now();
        const QList<ServerCashier> list = cashiers.cashiers;
        const TerminalInfo info = answer.result.terminal;
        const QString installId = answer.installId;
        // The cashiers and the terminal row are written in one transaction, as they belong to the
        // same pairing.
        const auto save = [list, info, installId, now](Connection& c) {
            CashierStore::replaceCashiersIn(c, list);
            TerminalConfigStore::saveTerminalIn(c, info, installId, now, now);
        };
        co_await m_db.transaction(save);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (tokensSaved) {
            // The tokens must belong to the terminal of the stored row: the
            // previous ones go back, and without a row (first pairing, or
            // wiped) none stay.
            try {
                if (answer.previous && !wiped && previousTokens) {
                    co_await m_store.saveTokens(*previousTokens);
                } else {
                    co_await m_store.clearDeviceSecrets();
                }
            } catch (...) {
                // The store itself failed; the sentence below still stands.
            }
        }
        fail(failure);
        co_return;
    }
    // Both hooks are optional and run only after the data is stored, while the state is still
    // busy.
    if (m_hooks.refreshLogo) {
        co_await m_hooks.refreshLogo();
    }
    if (m_hooks.acknowledge) {
        m_hooks.acknowledge();
    }
    setState(PairingState{});
}

void PairingController::fail(const std::exception_ptr& failure) { setState(PairingState::failed(failureSentence(failure))); }

} // namespace pos
