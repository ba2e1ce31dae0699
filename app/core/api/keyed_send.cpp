/*
 * Sends a write and lets its outcome decide what the next attempt carries: success forgets the
 * kept body, a definite refusal also draws a new key, and other failures keep both body and key.
 */
#include "core/api/keyed_send.h"

#include "core/api/change_key.h"
#include "core/api/request_failure.h"

namespace pos {

KeyedSend::KeyedSend(BackendApi& api, QByteArray method, QString path) :
    m_api(api), m_method(std::move(method)), m_path(std::move(path)), m_state(std::make_shared<State>(State{newChangeKey(), {}}))
{
}

QString KeyedSend::key() const { return m_state->key; }

bool KeyedSend::outcomeUnknown() const { return m_state->unsettled.has_value(); }

QCoro::Task<std::optional<Json>> KeyedSend::send(Json body) { return attempt(m_api, m_method, m_path, m_state, std::move(body)); }

// Works on its own copies and a share of the state, not on the KeyedSend, which may be gone on
// resuming. `api` is a reference and must outlive the attempt.
QCoro::Task<std::optional<Json>> KeyedSend::attempt(
    BackendApi& api, QByteArray method, QString path, std::shared_ptr<State> state, Json body)
{
    // A copy apart from the request, which is moved away below, so an unknown outcome can still
    // store it.
    const Json sent = state->unsettled ? *state->unsettled : std::move(body);
    BackOfficeRequest request;
    request.body = sent;
    request.idempotencyKey = state->key;
    std::exception_ptr failure;
    try {
        QCoro::Task<std::optional<Json>> task = api.backOffice(method, path, std::move(request));
        std::optional<Json> answer = co_await task;
        state->unsettled.reset();
        co_return answer;
    } catch (...) {
        failure = std::current_exception();
    }
    if (isDefiniteRefusal(failure)) {
        state->unsettled.reset();
        state->key = newChangeKey();
    } else {
        state->unsettled = sent;
    }
    std::rethrow_exception(failure);
}

} // namespace pos
