#pragma once

#include <QMetaType>
#include <QString>
#include <exception>

namespace pos {

// A failure as a screen shows it: one sentence for the cashier, and the
// technical detail for the device log or the details fold.
struct UserError {
    QString message;
    QString detail;

    bool operator==(const UserError&) const = default;

    // What the cashier reads when the failure carries no sentence of its own.
    static QString fallbackMessage();
};

// The failure of an action as the cashier is told of it. A failure that
// carries a sentence (a feature's exception, a refused state, the backend's
// error message) keeps it; anything else gets the fallback sentence, with
// what it said as the detail.
UserError userErrorFrom(const std::exception_ptr& failure);

} // namespace pos

Q_DECLARE_METATYPE(pos::UserError)
