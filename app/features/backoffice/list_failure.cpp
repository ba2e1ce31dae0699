/*
 * Rethrows the stored failure to read its status: only a RequestFailure with 403 counts as
 * switched off, while a null failure or another exception type gets the sentence about being
 * online.
 */
#include "features/backoffice/list_failure.h"

#include "core/api/request_failure.h"

namespace pos {

bool isSwitchedOff(const std::exception_ptr& failure)
{
    try {
        if (failure) {
            std::rethrow_exception(failure);
        }
    } catch (const RequestFailure& f) {
        return f.status() == 403;
    } catch (...) {
    }
    return false;
}

QString listFailureText(const std::exception_ptr& failure, const QString& noun)
{
    return isSwitchedOff(failure) ? noun + QStringLiteral(" are not switched on for this business.")
                                  : noun + QStringLiteral(" load when the till is online.");
}

} // namespace pos
