#pragma once

#include "core/providers/provider_container.h"
#include "utils/json.h"
#include "utils/user_facing_exception.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <exception>
#include <optional>
#include <type_traits>

namespace pos {

// The one way back-office screens talk to the backend. Paths are given
// without "/terminal". None of these catch: a failure reaches the caller,
// which words it with boError.

// A read from a list or detail provider: GET with the optional query (a JSON
// object; null or blank entries are not sent). The decoded answer, null for
// an empty one.
QCoro::Task<Json> boRead(ProviderContainer& ref, QString path, std::optional<Json> query = std::nullopt);
// A read from a screen, with no query.
QCoro::Task<Json> boGet(ProviderContainer& ref, QString path);
// A write as the signed-in cashier: the body goes out as a copy whose
// "cashier_id" is the cashier's id, whatever the caller put there. Nobody
// signed in fails with "Nobody is signed in." before anything is sent; an
// answer that is not a JSON object fails with a RecordFormatException.
QCoro::Task<Json> boSend(
    ProviderContainer& ref, QByteArray method, QString path, Json body, std::optional<QString> key = std::nullopt);
// The signed-in cashier's id; nobody signed in fails with "Nobody is signed
// in.".
QString signedInCashier(ProviderContainer& ref);
// The body as the signed-in cashier sends it: a copy whose "cashier_id" is
// their id (an existing one keeps its place, a new one comes last).
Json asSignedIn(ProviderContainer& ref, Json body);
// The same write taking any success as it came: the decoded answer, none
// when it had no readable body. Without `asCashier` the body goes as given
// and nobody need be signed in.
QCoro::Task<std::optional<Json>> boWrite(
    ProviderContainer& ref, QByteArray method, QString path, Json body, std::optional<QString> key, bool asCashier = true);

// The default sentence of a failure with nothing better to say.
QString boFallback();
// One sentence for the cashier: the offline sentence, else the server's
// message, else the fallback.
QString boError(const std::exception_ptr& failure, const QString& fallback = boFallback());
// The failure is the offline case.
bool isNetworkFailure(const std::exception_ptr& failure);

// A state step the office checks against the record (approve, close short,
// cancel, dismiss): POST as the signed-in cashier, without a key, since a
// second one is refused by that check. Any success is taken as done, with
// or without a readable answer.
QCoro::Task<void> boStep(ProviderContainer& ref, QString path, Json body = Json::object());

// A state step's failure in the cashier's words, and whether the step may
// have been done all the same: no answer came, or a 5xx, 408, 425 or 429
// (a 409 to a write without a key is the office's state check). Then the
// screen reads the record again rather than show it as it was.
struct StepFailure {
    QString sentence;
    bool mayBeDone = false;
};
StepFailure boStepFailure(const std::exception_ptr& failure, const QString& fallback = boFallback());

// The task's result; any failure of it comes as a UserFacingException
// holding boError's sentence, for a screen that shows it as it stands.
template <typename T>
QCoro::Task<T> boWorded(QCoro::Task<T> task)
{
    std::exception_ptr failure;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            co_return;
        } else {
            T result = co_await std::move(task);
            co_return result;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    throw UserFacingException(boError(failure));
}

// The signed-in cashier holds the server permission string, compared
// exactly; nobody signed in holds none. Reads once: a screen follows
// sessionControllerProvider to ask again when the session changes.
bool canDo(ProviderContainer& ref, const QString& permission);

} // namespace pos
