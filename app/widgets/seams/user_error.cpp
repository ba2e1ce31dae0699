/*
 * Turns a caught failure into the message and detail a screen shows, by rethrowing it and letting
 * the first matching handler choose the words.
 */
#include "widgets/seams/user_error.h"

#include "core/api/api_errors.h"
#include "core/db/state_exception.h"
#include "utils/user_facing_exception.h"

namespace pos {

QString UserError::fallbackMessage() { return QStringLiteral("Something went wrong. Please try again."); }

UserError userErrorFrom(const std::exception_ptr& failure)
{
    // Rethrowing a null exception_ptr is undefined, so an empty failure is answered before the
    // try, with no detail.
    if (!failure) {
        return {UserError::fallbackMessage(), {}};
    }
    try {
        std::rethrow_exception(failure);
    } catch (const UserFacingException& e) {
        return {e.message(), e.detail()};
    } catch (const StateException& e) {
        return {e.message(), {}};
    } catch (const std::exception& e) {
        // Read before the server's sentence is tried, so the what() text stays as the detail
        // whichever message is returned.
        const QString detail = QString::fromUtf8(e.what());
        // The backend words its refusals for the person at the till.
        if (const auto server = apiErrorMessage(e); server && !server->trimmed().isEmpty()) {
            return {server->trimmed(), detail};
        }
        return {UserError::fallbackMessage(), detail};
    } catch (...) {
        return {UserError::fallbackMessage(), QStringLiteral("A failure of unknown type")};
    }
}

} // namespace pos
