#include "features/backoffice/keyed_bo_send.h"

#include "core/api/change_key.h"
#include "core/api/request_failure.h"
#include "core/db/state_exception.h"
#include "features/backoffice/back_office_kit.h"

namespace pos {

KeyedBoSend::KeyedBoSend(QByteArray method, QString path) :
    m_method(std::move(method)), m_path(std::move(path)), m_state(std::make_shared<State>(State{newChangeKey(), {}}))
{
}

QString KeyedBoSend::key() const { return m_state->key; }

bool KeyedBoSend::outcomeUnknown() const { return m_state->unsettled.has_value(); }

QCoro::Task<Json> KeyedBoSend::send(ProviderContainer& ref, Json body)
{
    return attempt(ref, m_method, m_path, m_state, std::move(body));
}

QCoro::Task<Json> KeyedBoSend::attempt(
    ProviderContainer& ref, QByteArray method, QString path, std::shared_ptr<State> state, Json body)
{
    const Json sent = state->unsettled ? *state->unsettled : std::move(body);
    std::exception_ptr failure;
    bool nothingSent = false;
    try {
        QCoro::Task<Json> sending = boSend(ref, method, path, sent, state->key);
        Json answer = co_await std::move(sending);
        state->unsettled.reset();
        co_return answer;
    } catch (const StateException&) {
        // Nobody signed in: refused before anything went out.
        nothingSent = true;
        failure = std::current_exception();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!nothingSent) {
        if (isDefiniteRefusal(failure)) {
            state->unsettled.reset();
            state->key = newChangeKey();
        } else {
            state->unsettled = sent;
        }
    }
    std::rethrow_exception(failure);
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
