/*
 * Turns the exception that ended a sync cycle into one sentence, from the most specific wording to
 * the least: no answer, an HTTP status with the server's own message, the exception's text.
 */
#include "features/sync/describe_sync_error.h"

#include "core/api/api_errors.h"
#include "core/api/request_failure.h"

namespace pos {

QString describeSyncError(const std::exception_ptr& error, const QString& baseAddress)
{
    if (isNetworkError(error)) {
        return QStringLiteral("Could not reach the server at %1 (no answer, or it took too long).").arg(baseAddress);
    }
    // Rethrowing gives access to the exception's type; `error` must not be null here.
    try {
        std::rethrow_exception(error);
    } catch (const RequestFailure& failure) {
        if (const std::optional<int> status = failure.status()) {
            // Status 409, path "/x" and message "Closed" give "The server answered 409 for /x:
            // Closed."
            QString text = QStringLiteral("The server answered %1").arg(*status);
            if (!failure.request().path.isEmpty()) {
                text += QStringLiteral(" for ") + failure.request().path;
            }
            std::optional<QString> message = apiErrorMessage(failure);
            // The code stands in only for an absent message, not for an empty one.
            if (!message) {
                message = apiErrorCode(failure);
            }
            if (message && !message->isEmpty()) {
                text += QStringLiteral(": ") + *message;
            }
            return text + QLatin1Char('.');
        }
        return QStringLiteral("Sync failed: ") + QString::fromStdString(failure.what());
    } catch (const std::exception& e) {
        return QStringLiteral("Sync failed: ") + QString::fromStdString(e.what());
    } catch (...) {
        return QStringLiteral("Sync failed: unknown error");
    }
}

} // namespace pos
