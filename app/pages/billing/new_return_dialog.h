#pragma once

#include "models/till_return.h"

#include <QCoroTask>
#include <QDialog>
#include <optional>

namespace pos {

class ProviderContainer;

// The counter return (or exchange) form opened from the billing screen.
// This till cannot book returns yet, so it says so and books nothing.
class NewReturnDialog final : public QDialog {
    Q_OBJECT
public:
    NewReturnDialog(ProviderContainer& container, bool exchange, QWidget* parent = nullptr);

    std::optional<TillReturn> booked() const { return m_booked; }

private:
    std::optional<TillReturn> m_booked;
};

// Opens the dialog modally (a click beside it does not close it) and
// completes with the booked return, or none when nothing was booked.
QCoro::Task<std::optional<TillReturn>> showNewReturnDialog(QWidget* parent, ProviderContainer& container, bool exchange);

} // namespace pos
