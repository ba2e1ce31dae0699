#pragma once

#include <QCoroTask>
#include <QDialog>
#include <QObject>
#include <QPointer>
#include <memory>
#include <optional>
#include <type_traits>

namespace pos {

// Shows the dialog and resumes when it closes (or goes with its parent),
// without a nested event loop: the dialog deletes itself on close. A popup
// (a click outside closes it) is shown as it is; any other dialog is opened
// window-modal over its parent.
QCoro::Task<void> awaitDialog(QDialog* dialog);

// The same, completing with read(dialog) taken as the dialog finishes; a
// dialog that goes without finishing gives T{} (no answer).
template <class D, class Read, class T = std::invoke_result_t<Read&, D&>>
QCoro::Task<T> awaitDialog(D* dialog, Read read)
{
    static_assert(std::is_base_of_v<QDialog, D>);
    auto answer = std::make_shared<std::optional<T>>();
    // Connected before the close is awaited, so it runs first.
    QObject::connect(dialog, &QDialog::finished, dialog, [answer, d = dialog, read] { *answer = read(*d); });
    QCoro::Task<void> closing = awaitDialog(static_cast<QDialog*>(dialog));
    co_await std::move(closing);
    T value = answer->has_value() ? std::move(**answer) : T{};
    co_return value;
}

// The same for a dialog that closes with what it did, its outcome().
template <class D>
auto awaitOutcome(D* dialog)
{
    const auto outcome = [](const D& d) { return d.outcome(); };
    return awaitDialog(dialog, outcome);
}

} // namespace pos
