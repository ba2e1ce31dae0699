#pragma once

#include "models/till_return.h"
#include "utils/user_facing_exception.h"

#include <memory>
#include <optional>

namespace pos {

class ReturnBooking;

// A failure of the returns flow, with one sentence for the cashier and what
// became of the booking.
class ReturnException : public UserFacingException {
public:
    enum class Outcome {
        notBooked, // nothing was booked; choices may change and a new booking go
        unknown, // the backend may have booked it: send the same booking again
        booked, // the backend booked it; it must not be booked again
    };

    explicit ReturnException(const QString& message, Outcome outcome = Outcome::notBooked,
        std::shared_ptr<const ReturnBooking> resend = {}, std::optional<TillReturn> booked = {}) :
        UserFacingException(message), m_outcome(outcome), m_resend(std::move(resend)), m_booked(std::move(booked))
    {
    }

    Outcome outcome() const { return m_outcome; }
    // Set when the outcome is unknown: the very booking to send again.
    const std::shared_ptr<const ReturnBooking>& resend() const { return m_resend; }
    // The booked return when it was read but something after it failed.
    const std::optional<TillReturn>& booked() const { return m_booked; }

private:
    Outcome m_outcome;
    std::shared_ptr<const ReturnBooking> m_resend;
    std::optional<TillReturn> m_booked;
};

// The sentence for any failure of the returns flow: a ReturnException's own,
// the offline sentence, the server's message, else the fixed fallback.
QString returnErrorMessage(const std::exception_ptr& failure);

// The sentence for a booking whose answer was lost: the office may have it,
// and pressing the main button again sends the very same booking. `offline`:
// this attempt found no connection to the office.
QString unknownReturnMessage(bool exchange, bool offline = false);

} // namespace pos
