#pragma once

#include <QString>
#include <stdexcept>

namespace pos {

// An operation asked of the till in a state that does not allow it, such as
// a sale on a till that is not paired. Carries one sentence for the cashier.
class StateException : public std::runtime_error {
public:
    explicit StateException(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) { }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

} // namespace pos
