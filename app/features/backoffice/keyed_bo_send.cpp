#include "features/backoffice/keyed_bo_send.h"

#include "core/api/api_errors.h"
#include "core/api/change_key.h"
#include "core/api/request_failure.h"
#include "core/db/state_exception.h"
#include "features/backoffice/back_office_kit.h"
#include "features/backoffice/kept_bo_writes.h"
#include "utils/record_format_exception.h"
#include "utils/user_facing_exception.h"

namespace pos {

KeyedBoSend::KeyedBoSend(QByteArray method, QString path, QString pressAgain) :
    m_method(std::move(method)),
    m_path(std::move(path)),
    m_pressAgain(std::move(pressAgain)),
    m_state(std::make_shared<State>())
{
    m_state->key = newChangeKey();
}

KeyedBoSend& KeyedBoSend::withoutCashier()
{
    m_asCashier = false;
    return *this;
}

KeyedBoSend& KeyedBoSend::asChange()
{
    m_change = true;
    return *this;
}

KeyedBoSend& KeyedBoSend::within(QString scope)
{
    m_scope = std::move(scope);
    return *this;
}

KeyedBoSend KeyedBoSend::restored(const KeptOfficeWriteRow& row)
{
    KeyedBoSend send(row.method.toLatin1(), row.path);
    send.m_scope = row.scope;
    send.m_asCashier = row.asCashier;
    Json body = parseJson(row.bodyJson.toStdString(), "kept office write");
    if (body.is_discarded()) {
        throw RecordFormatException("a kept office write is not JSON: " + row.write.toStdString());
    }
    send.m_state->key = row.changeKey;
    send.m_state->unsettled = std::move(body);
    return send;
}

QString KeyedBoSend::key() const { return m_state->key; }

int KeyedBoSend::endings() const { return m_state->endings; }

std::exception_ptr KeyedBoSend::lastRefusal() const { return m_state->refusal; }

void KeyedBoSend::end(State& state, std::exception_ptr refusal)
{
    state.unsettled.reset();
    state.offline = false;
    // Whoever holds this send next (a dialog that took it while it was on
    // its way) makes a new write, not a replay of this one.
    state.key = newChangeKey();
    ++state.endings;
    state.refusal = std::move(refusal);
}

bool KeyedBoSend::outcomeUnknown() const { return m_state->unsettled.has_value(); }

bool KeyedBoSend::inFlight() const { return m_state->inFlight; }

QString KeyedBoSend::write() const
{
    const QString write = QString::fromLatin1(m_method) + QLatin1Char(' ') + m_path;
    return m_scope.isEmpty() ? write : write + QLatin1Char(' ') + m_scope;
}

QString KeyedBoSend::unknownSentence() const { return unknownSentence(m_pressAgain); }

QString KeyedBoSend::unknownSentence(const QString& pressAgain) const
{
    if (m_state->offline) {
        return QStringLiteral("There is no connection to the office, and it may already have this. Press %1 again "
                              "when online: it is sent with the same reference and cannot be recorded twice.")
            .arg(pressAgain);
    }
    return QStringLiteral("The office may already have this. Press %1 again: it is sent with the same reference and "
                          "cannot be recorded twice.")
        .arg(pressAgain);
}

QString KeyedBoSend::failureSentence(const std::exception_ptr& failure, const QString& fallback) const
{
    if (m_change) {
        // Never held unknown, but not said to have failed when it may not have.
        const StepFailure failed = boStepFailure(failure, fallback);
        return failed.mayBeDone ? QStringLiteral("No clear answer came from the office, so this may already be saved. "
                                                 "Press %1 again: it only sets the same values again.")
                                      .arg(m_pressAgain)
                                : failed.sentence;
    }
    return outcomeUnknown() ? unknownSentence() : boError(failure, fallback);
}

QCoro::Task<Json> KeyedBoSend::send(ProviderContainer& ref, Json body) const
{
    if (m_change) {
        return boSend(ref, m_method, m_path, std::move(body));
    }
    return attempt(ref, *this, std::move(body));
}

QCoro::Task<Json> KeyedBoSend::book(ProviderContainer& ref, Json body, QString fallback) const
{
    // A copy in the frame: the dialog holding this one may go meanwhile.
    const KeyedBoSend self = *this;
    std::exception_ptr failure;
    try {
        QCoro::Task<Json> sending = self.send(ref, std::move(body));
        Json answer = co_await std::move(sending);
        co_return answer;
    } catch (...) {
        failure = std::current_exception();
    }
    throw UserFacingException(self.failureSentence(failure, fallback));
}

QCoro::Task<Json> KeyedBoSend::bookForm(ProviderContainer& ref, std::optional<QString> problem, Json body, QString fallback) const
{
    if (problem && !outcomeUnknown()) {
        throw UserFacingException(*problem);
    }
    QCoro::Task<Json> booking = book(ref, std::move(body), std::move(fallback));
    Json answer = co_await std::move(booking);
    co_return answer;
}

QCoro::Task<Json> KeyedBoSend::attempt(ProviderContainer& ref, KeyedBoSend self, Json body)
{
    const std::shared_ptr<State> state = self.m_state;
    const QString write = self.write();
    Json sent;
    std::exception_ptr failure;
    bool sentBefore = state->unsettled.has_value();
    bool goneOut = false;
    std::shared_ptr<KeptBoWrites> kept;
    QString key;
    state->inFlight = true;
    try {
        kept = ref.read(keptBoWritesProvider);
        if (sentBefore) {
            // What went goes again as it went, with the id of the cashier
            // who sent it, whoever is signed in now: another body under the
            // same key is one the office refuses, while the first may be
            // booked. Still only while somebody is signed in.
            if (self.m_asCashier) {
                signedInCashier(ref);
            }
            sent = *state->unsettled;
        } else {
            sent = self.m_asCashier ? asSignedIn(ref, std::move(body)) : std::move(body);
            // Kept before it goes: neither a closed page nor a restart then
            // loses the key of a write the office may book.
            QCoro::Task<std::optional<KeyedBoSend>> keeping = kept->keepBeforeSending(self, sent);
            if (const std::optional<KeyedBoSend> earlier = co_await std::move(keeping)) {
                // An earlier run left this write unknown: it goes first, as
                // it went, and this form's body is not sent.
                state->key = earlier->key();
                sent = *earlier->m_state->unsettled;
                sentBefore = true;
            }
        }
        key = state->key;
        goneOut = true;
        QCoro::Task<std::optional<Json>> sending = boWrite(ref, self.m_method, self.m_path, sent, key, false);
        std::optional<Json> answer = co_await std::move(sending);
        state->inFlight = false;
        end(*state, nullptr);
        QCoro::Task<void> forgetting = kept->letGo(write, key);
        co_await std::move(forgetting);
        // A success without a readable body is booked all the same.
        Json booked = answer ? std::move(*answer) : Json();
        co_return booked;
    } catch (...) {
        failure = std::current_exception();
    }
    state->inFlight = false;
    if (!goneOut) {
        // Nobody signed in, or the write could not be kept: nothing went.
        std::rethrow_exception(failure);
    }
    if (isWriteRefused(failure, sentBefore) || isStaleAnswer(failure)) {
        end(*state, failure);
        QCoro::Task<void> forgetting = kept->letGo(write, key);
        co_await std::move(forgetting);
    } else {
        state->unsettled = sent;
        // This attempt did nothing; the one before may still be booked.
        state->offline = sentBefore && wasNothingSent(failure);
    }
    std::rethrow_exception(failure);
}

bool isStaleAnswer(const std::exception_ptr& failure)
{
    std::optional<int> status;
    try {
        std::rethrow_exception(failure);
    } catch (const RequestFailure& f) {
        status = f.status();
    } catch (...) {
    }
    return status == 409 && apiErrorCode(failure) == QLatin1String("stale");
}

Json bookedValue(const Json& answer, const char* key)
{
    if (answer.is_object()) {
        const auto it = answer.find(key);
        if (it != answer.end() && !it->is_null()) {
            return *it;
        }
    }
    return answer;
}

} // namespace pos
