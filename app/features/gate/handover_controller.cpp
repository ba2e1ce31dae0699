/*
 * Sends the terminal's pending outbox bills to the backend and, once the outbox reads empty,
 * clears the device secrets and wipes the database. run() drives this: drain() sends batch after
 * batch and ends in finish(), while an error goes to explain(), which picks between stopping,
 * retrying by timer and closing. discard() and a closed handover reach the same finish() through
 * finishDropping(), giving up what is still unsent. m_running keeps run() and discard() from
 * overlapping, and a done state blocks both until reset(). The coroutines test a QPointer after
 * awaits because the controller may be deleted while they are suspended.
 */
#include "features/gate/handover_controller.h"

#include "core/api/api_errors.h"
#include "core/api/backend_api.h"
#include "core/api/request_failure.h"
#include "core/db/app_db.h"
#include "core/storage/secure_store.h"
#include "utils/clock.h"
#include "utils/json.h"

#include <QPointer>
#include <stdexcept>

namespace pos {

namespace {

// There are bills to send but no tokens to send them with.
class NoCredentials : public std::runtime_error {
public:
    NoCredentials() : std::runtime_error("this terminal has no sign-in") { }
};

// The backend confirmed none of the bills sent.
class NotAcknowledged : public std::runtime_error {
public:
    NotAcknowledged() : std::runtime_error("the office did not confirm the bills") { }
};

// Rethrows the stored error to learn its type; anything but a RequestFailure gives no status.
std::optional<int> statusOf(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const RequestFailure& f) {
        return f.status();
    } catch (...) {
    }
    return std::nullopt;
}

template <class E>
bool isA(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const E&) {
        return true;
    } catch (...) {
    }
    return false;
}

} // namespace

HandoverController::HandoverController(
    AppDb& db, SecureStore& store, BackendApi& api, const Clock& clock, std::chrono::milliseconds retryDelay) :
    m_db(db), m_store(store), m_api(api), m_clock(clock), m_retryDelay(retryDelay)
{
}

HandoverController::~HandoverController() = default;

// The timer is made at the first retry, so m_retry is null until then.
bool HandoverController::retryPending() const { return m_retry && m_retry->isActive(); }

QCoro::Task<void> HandoverController::run()
{
    if (m_running || state().done) {
        co_return;
    }
    QPointer<HandoverController> self(this);
    m_running = true;
    // A run started by hand replaces the scheduled one, so the timer must not fire a second
    // attempt later.
    if (m_retry) {
        m_retry->stop();
    }
    setState(state().copyWith(std::nullopt, true, std::nullopt, std::nullopt, true));

    Next next = Next::stop;
    std::exception_ptr failure;
    try {
        co_await drain();
    } catch (...) {
        // C++ forbids co_await inside a catch handler, and closing has to await finishDropping(),
        // so the error is kept and handled below.
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    if (failure) {
        next = explain(failure);
        if (next == Next::close) {
            // Still inside the run, so no retry or discard starts meanwhile.
            co_await finishDropping();
            if (!self) {
                co_return;
            }
        }
    }
    m_running = false;
    if (state().done) {
        co_return;
    }
    setState(state().copyWith(std::nullopt, false));
    if (next == Next::retry) {
        // One single-shot timer serves all retries: it is made once, then started again after each
        // failure that explain() wants retried.
        if (!m_retry) {
            m_retry = m_clock.timer(m_retryDelay, TimerMode::SingleShot, this, [this] { run(); });
        }
        m_retry->start();
    }
}

QCoro::Task<void> HandoverController::drain()
{
    QPointer<HandoverController> self(this);
    const std::optional<TokenPair> tokens = co_await m_store.readTokens();
    if (!self) {
        co_return;
    }
    const QString installId = co_await m_store.installId();
    // Each pass reads the outbox afresh and either marks at least one entry sent or throws, so the
    // same batch is not sent in an endless loop. With three bills of which two are confirmed, the
    // next pass sends the remaining one; if that is not confirmed, NotAcknowledged ends the drain.
    while (true) {
        if (!self) {
            co_return;
        }
        const QList<OutboxEntry> batch = co_await m_db.pendingOutbox();
        const QueueReport report = co_await m_db.queueReport();
        if (!self) {
            co_return;
        }
        setState(state().copyWith(report.unsent));
        if (batch.isEmpty()) {
            break;
        }
        // Checked only after the empty batch has left the loop: a terminal without tokens but with
        // nothing to send can still finish.
        if (!tokens) {
            throw NoCredentials();
        }
        std::vector<Json> sales;
        sales.reserve(std::size_t(batch.size()));
        for (const OutboxEntry& entry : batch) {
            Json sale = parseJson(entry.payloadJson.toStdString(), "sale payload");
            // An unreadable payload goes as null: the office cannot confirm
            // it, which leaves it pending and offers the discard.
            if (sale.is_discarded()) {
                sale = nullptr;
            }
            sales.push_back(std::move(sale));
        }
        const QSet<QString> received = co_await m_api.handOver(installId, tokens->refreshToken, sales);
        if (!self) {
            co_return;
        }
        QList<qint64> confirmed;
        // sales[i] was built from batch[i], so the index leads from a confirmed event_id back to
        // its outbox row. This holds only while each entry adds exactly one element, null
        // included.
        for (std::size_t i = 0; i < sales.size(); ++i) {
            const Json& sale = sales[i];
            if (sale.is_object() && sale.contains("event_id") && sale["event_id"].is_string()
                && received.contains(toQt(sale["event_id"].get<std::string>()))) {
                confirmed.append(batch[qsizetype(i)].id);
            }
        }
        if (confirmed.isEmpty()) {
            throw NotAcknowledged();
        }
        // Unconfirmed entries stay pending and go again in the next pass.
        co_await m_db.markSent(confirmed);
    }
    if (!self) {
        co_return;
    }
    co_await finish();
}

// Turns a failed drain into the next step and, except for a closed handover, into a message with
// the discard allowed or not. The missing sign-in is tested first because it has no status and
// would otherwise be retried.
HandoverController::Next HandoverController::explain(const std::exception_ptr& error)
{
    if (isA<NoCredentials>(error)) {
        setState(state().copyWith(std::nullopt, std::nullopt,
            QStringLiteral("This terminal has lost its sign-in, so its bills cannot be sent. Contact your admin."), true));
        return Next::stop;
    }
    // A failure that is retried offers "Try again", never the discard: the
    // bills may still reach the office.
    if (isNetworkError(error)) {
        setState(state().copyWith(std::nullopt, std::nullopt,
            QStringLiteral("No connection to the office yet. Keep this terminal switched on and connected: it will send "
                           "the bills as soon as it can."),
            false));
        return Next::retry;
    }
    const std::optional<int> status = statusOf(error);
    if (status == 403 && apiErrorCode(error) == QStringLiteral("handover_closed")) {
        return Next::close;
    }
    // An empty optional also differs from 401, so errors without a status, such as
    // NotAcknowledged, are retried here. Only a 401 falls through to the discard.
    if (status != 401) {
        setState(state().copyWith(std::nullopt, std::nullopt,
            QStringLiteral("Could not send the bills (") + describeProblem(error) + QStringLiteral("). Trying again soon."),
            false));
        return Next::retry;
    }
    setState(state().copyWith(std::nullopt, std::nullopt,
        QStringLiteral("The office did not accept this terminal's bills. Contact your admin before discarding them."), true));
    return Next::stop;
}

// Takes the most telling text there is: the backend's message, then the bare status, then the
// exception's own what().
QString HandoverController::describeProblem(const std::exception_ptr& error)
{
    if (const auto message = apiErrorMessage(error)) {
        return *message;
    }
    if (const auto status = statusOf(error)) {
        return QString::number(*status);
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return QStringLiteral("unknown failure");
}

QCoro::Task<void> HandoverController::finish()
{
    QPointer<HandoverController> self(this);
    // What outlives an await: the stores live as long as the run.
    AppDb& db = m_db;
    // Local references keep the wipe going to its end even if the controller is deleted during an
    // await; members are touched again only after the check of self.
    SecureStore& store = m_store;
    // Counted right before the wipe: what is pending now never reached the office.
    const QueueReport left = co_await db.queueReport();
    const qint64 keptReturns = co_await db.keptReturnCount();
    const qint64 keptOfficeWrites = co_await db.keptOfficeWriteCount();
    co_await store.clearDeviceSecrets();
    co_await db.wipe();
    // Last: a till stopped before this runs the handover again at start.
    co_await store.clearRevoked();
    if (!self) {
        co_return;
    }
    if (m_retry) {
        m_retry->stop();
    }
    // Built from a fresh state, so no earlier message or discard offer remains. Discarding with
    // three bills unsent ends with lost at 3.
    HandoverState end;
    end.done = true;
    end.lost = left.unsent;
    end.lostReturns = keptReturns;
    end.lostOfficeWrites = keptOfficeWrites;
    setState(end);
}

// Swallows a failure of finish() and shows it with the discard offered, so the clearing can be
// tried again. Callers must look at state().done to know whether it worked.
QCoro::Task<void> HandoverController::finishDropping()
{
    QPointer<HandoverController> self(this);
    try {
        co_await finish();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (self) {
            setState(state().copyWith(std::nullopt, false,
                QStringLiteral("Could not clear this terminal (") + describeProblem(failure) + QStringLiteral(")."), true));
        }
    }
}

// Works only where the state allows it: after a lost sign-in, a 401 or a failed clearing.
QCoro::Task<void> HandoverController::discard()
{
    if (m_running || state().done || !state().canDiscard) {
        co_return;
    }
    QPointer<HandoverController> self(this);
    m_running = true;
    if (m_retry) {
        m_retry->stop();
    }
    // Shown as under way, so the button cannot be pressed again meanwhile.
    setState(state().copyWith(std::nullopt, true));
    co_await finishDropping();
    if (!self) {
        co_return;
    }
    m_running = false;
    if (!state().done) {
        setState(state().copyWith(std::nullopt, false));
    }
}

// DeviceController::acknowledge() calls this; dropping the done state lets a later revocation
// start a new handover.
void HandoverController::reset()
{
    if (m_retry) {
        m_retry->stop();
    }
    setState(HandoverState{});
}

} // namespace pos
