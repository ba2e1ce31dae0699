#pragma once

#include "core/providers/notifier.h"
#include "models/returns_query.h"

namespace pos {

// The returns lists' search text and period. Every call makes a new filter,
// also when nothing differs, so the lists read again each time.
class ReturnsQueryNotifier : public StateNotifier<ReturnsQuery> {
    Q_OBJECT
public:
    using StateNotifier<ReturnsQuery>::StateNotifier;

    void setQuery(const QString& text);
    void setPeriod(const QString& code);
};

} // namespace pos
