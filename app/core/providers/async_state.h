#pragma once

#include <QString>
#include <exception>
#include <optional>

namespace pos {

// The state of a value that arrives asynchronously: loading until the first
// result, then the latest value. A failed read sets the error and keeps the
// last value known, so a screen may go on showing it. While a read runs
// again, `refreshing` is set and the last value and error stay.
template <class T>
struct AsyncState {
    std::optional<T> value;
    std::optional<QString> error;
    bool refreshing = false;
    // What failed, when the source kept it: a screen tells "offline" from a
    // refusal by it.
    std::exception_ptr failure;

    bool isLoading() const { return !value && !error; }
    bool hasError() const { return error.has_value(); }
    bool hasValue() const { return value.has_value(); }

    AsyncState withValue(T next) const
    {
        AsyncState s;
        s.value = std::move(next);
        return s;
    }
    AsyncState withError(QString message, std::exception_ptr cause = {}) const
    {
        AsyncState s = *this;
        s.error = std::move(message);
        s.failure = std::move(cause);
        s.refreshing = false;
        return s;
    }
    AsyncState withRefreshing(bool on) const
    {
        AsyncState s = *this;
        s.refreshing = on;
        return s;
    }
};

} // namespace pos
