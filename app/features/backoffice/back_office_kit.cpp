/*
 * Carries the back-office screens' calls to the backend API and turns failures into text for the
 * cashier. Reads pass through boRead; writes pass through boWrite, which can first put the
 * signed-in cashier into the body. The senders let exceptions through, and a caller hands the
 * caught one to boStepFailure or boError. The session and the API object are read from the
 * container at each call, so none of these functions keeps state of its own.
 */
#include "features/backoffice/back_office_kit.h"

#include "core/api/api_errors.h"
#include "core/api/request_failure.h"
#include "core/db/state_exception.h"
#include "features/auth/permitted.h"
#include "features/auth/session_controller_provider.h"
#include "features/gate/backend_provider.h"

namespace pos {

QCoro::Task<Json> boRead(ProviderContainer& ref, QString path, std::optional<Json> query)
{
    // Held for the call: the container may let go of it meanwhile.
    const std::shared_ptr<BackendApi> api = ref.read(backendProvider);
    BackOfficeRequest request;
    request.query = std::move(query);
    QCoro::Task<std::optional<Json>> reading = api->backOffice("GET", path, std::move(request));
    std::optional<Json> answer = co_await std::move(reading);
    // An absent answer becomes a JSON null. Handed straight to rowsOf, that throws instead of
    // giving no rows.
    Json result = answer ? std::move(*answer) : Json();
    co_return result;
}

QCoro::Task<Json> boGet(ProviderContainer& ref, QString path)
{
    QCoro::Task<Json> reading = boRead(ref, std::move(path));
    Json result = co_await std::move(reading);
    co_return result;
}

QString signedInCashier(ProviderContainer& ref)
{
    const std::shared_ptr<const Session> session = ref.read(sessionControllerProvider)->state().session;
    if (!session) {
        throw StateException(QStringLiteral("Nobody is signed in."));
    }
    return session->cashierId;
}

Json asSignedIn(ProviderContainer& ref, Json body)
{
    const QString cashier = signedInCashier(ref);
    // A body of any other kind, null included, is replaced by an empty object and its content
    // dropped. A cashier_id already in an object is overwritten below.
    if (!body.is_object()) {
        body = Json::object();
    }
    body["cashier_id"] = toStd(cashier);
    return body;
}

QCoro::Task<std::optional<Json>> boWrite(
    ProviderContainer& ref, QByteArray method, QString path, Json body, std::optional<QString> key, bool asCashier)
{
    // With nobody signed in this throws StateException before the API is called, so nothing has
    // been sent.
    if (asCashier) {
        body = asSignedIn(ref, std::move(body));
    }
    const std::shared_ptr<BackendApi> api = ref.read(backendProvider);
    BackOfficeRequest request;
    request.body = std::move(body);
    request.idempotencyKey = std::move(key);
    QCoro::Task<std::optional<Json>> sending = api->backOffice(method, path, std::move(request));
    std::optional<Json> answer = co_await std::move(sending);
    co_return answer;
}

QCoro::Task<Json> boSend(ProviderContainer& ref, QByteArray method, QString path, Json body, std::optional<QString> key)
{
    QCoro::Task<std::optional<Json>> sending = boWrite(ref, method, path, std::move(body), std::move(key));
    std::optional<Json> answer = co_await std::move(sending);
    if (!answer || !answer->is_object()) {
        throw RecordFormatException(
            "the back-office answer to " + method.toStdString() + " " + toStd(path) + " is not a JSON object");
    }
    Json result = std::move(*answer);
    co_return result;
}

// Sends no idempotency key and ignores the answer's content, so an exception is the only sign of
// failure a caller gets.
QCoro::Task<void> boStep(ProviderContainer& ref, QString path, Json body)
{
    QCoro::Task<std::optional<Json>> sending = boWrite(ref, "POST", std::move(path), std::move(body), std::nullopt);
    co_await std::move(sending);
}

namespace {

// Tells whether a failed request could still have taken effect on the server. The exception is
// rethrown because its type can only be examined in a catch clause.
bool mayHaveBeenDone(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const RequestFailure& f) {
        if (f.nothingSent()) {
            return false;
        }
        const std::optional<int> status = f.status();
        // No status means that the request may have gone out without an answer coming back. A 503
        // or 429 also leaves the outcome open, while a 409 or 422 counts as a plain refusal.
        return !status || *status >= 500 || *status == 408 || *status == 425 || *status == 429;
    } catch (...) {
        return false;
    }
}

} // namespace

StepFailure boStepFailure(const std::exception_ptr& failure, const QString& fallback)
{
    // The null test must come first, as rethrowing a null exception_ptr is undefined behaviour. A
    // null failure goes on to boError, which returns the fallback.
    if (failure && mayHaveBeenDone(failure)) {
        return StepFailure{QStringLiteral("No clear answer came from the office, so this may already be done. Look at it "
                                          "again before trying again."),
            true};
    }
    return StepFailure{boError(failure, fallback), false};
}

QString boFallback() { return QStringLiteral("The server did not accept it."); }

QString boError(const std::exception_ptr& failure, const QString& fallback)
{
    if (!failure) {
        return fallback;
    }
    // Tested before the server's message, so a network failure gets this text whatever else it
    // carries.
    if (isNetworkError(failure)) {
        return QStringLiteral("This needs a connection to the server. Try again when online.");
    }
    // A message of nothing but blanks counts as none; any other is returned untrimmed.
    if (const std::optional<QString> server = apiErrorMessage(failure); server && !server->trimmed().isEmpty()) {
        return *server;
    }
    return fallback;
}

bool isNetworkFailure(const std::exception_ptr& failure)
{
    // Recognises the failure by the opening words of boError's network text, so rewording that
    // sentence means changing this prefix with it.
    return boError(failure).startsWith(QLatin1String("This needs a connection"));
}

// Takes the server string itself, which also covers permissions without an enumerator, such as
// "procurement:approve".
bool canDo(ProviderContainer& ref, const QString& permission)
{
    return permitted(ref.read(sessionControllerProvider)->state().session, permission);
}

} // namespace pos
