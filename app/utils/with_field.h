#pragma once

#include <utility>

namespace pos {

// A changed copy of an immutable value: `value` in one member, the rest as
// it was. The one body of the withX(...) setters of state structs.
template <class T, class M, class V>
T withField(const T& state, M T::*member, V&& value)
{
    T next = state;
    next.*member = std::forward<V>(value);
    return next;
}

} // namespace pos
