#pragma once

#include <QString>
#include <optional>

namespace pos {

// The state of a value that arrives asynchronously: loading until the first
// result, then the latest value. A failed read sets the error and keeps the
// last value known, so a screen may go on showing it.
template <class T>
struct AsyncState {
    std::optional<T> value;
    std::optional<QString> error;

    bool isLoading() const { return !value && !error; }
    bool hasError() const { return error.has_value(); }
    bool hasValue() const { return value.has_value(); }

    AsyncState withValue(T next) const
    {
        AsyncState s;
        s.value = std::move(next);
        return s;
    }
    AsyncState withError(QString message) const
    {
        AsyncState s = *this;
        s.error = std::move(message);
        return s;
    }
};

} // namespace pos
