/*
 * Picks the sentence the cashier reads when a return fails, going from the most specific source to
 * the fixed fallback, and words the advice for a booking whose outcome is unknown.
 */
#include "core/api/api_errors.h"
#include "features/returns/return_exception.h"
#include "features/returns/return_form.h"

namespace pos {

QString returnErrorMessage(const std::exception_ptr& failure)
{
    try {
        // Rethrowing is the way to learn the type behind the pointer; other types are swallowed
        // here and examined again through the same pointer below.
        std::rethrow_exception(failure);
    } catch (const ReturnException& e) {
        return e.message();
    } catch (...) {
    }
    if (isNetworkError(failure)) {
        return QStringLiteral("Returns need the server: the till is offline right now. Try again when it is back online.");
    }
    if (const auto message = apiErrorMessage(failure)) {
        return *message;
    }
    return QStringLiteral("The return could not be saved. Try again.");
}

QString unknownReturnMessage(bool exchange, bool offline)
{
    const QString what = exchange ? QStringLiteral("exchange") : QStringLiteral("return");
    // Taken from the form's own idle label, so the sentence names the button exactly as the dialog
    // shows it.
    const QString press = ReturnForm::mainLabel(false, exchange);
    if (offline) {
        return QStringLiteral("There is no connection to the office, and it may already have this %1. Press %2 again when "
                              "online: it is sent with the same reference and cannot be recorded twice.")
            .arg(what, press);
    }
    return QStringLiteral("The office may already have this %1. Press %2 again: it is sent with the same reference and cannot "
                          "be recorded twice.")
        .arg(what, press);
}

} // namespace pos
