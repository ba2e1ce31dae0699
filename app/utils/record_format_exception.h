#pragma once

#include <stdexcept>

namespace pos {

// A backend answer that does not have the shape the till relies on: a
// required key missing, a value of another type, unreadable time text. The
// whole answer is refused; nothing of it is used.
class RecordFormatException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace pos
