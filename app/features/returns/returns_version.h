#pragma once

#include "core/providers/notifier.h"

namespace pos {

// Counts the returns and exchanges booked in this run; each booking raises
// it, and the returns list and the shown return read again.
class ReturnsVersion : public StateNotifier<qint64> {
    Q_OBJECT
public:
    ReturnsVersion() : StateNotifier<qint64>(0) { }

    void bump() { setState(state() + 1); }
};

} // namespace pos
