#pragma once

#include <QString>
#include <exception>

namespace pos {

// Whether a back-office read was refused with 403: the feature is not
// switched on for the business.
bool isSwitchedOff(const std::exception_ptr& failure);

// Why a back-office list could not be read, for `noun` ("Purchases"): not
// switched on, else it needs the connection.
QString listFailureText(const std::exception_ptr& failure, const QString& noun);

} // namespace pos
