#pragma once

#include "core/providers/notifier.h"
#include "models/sales_filter.h"

namespace pos {

// The sales history's filter; each change makes the list read again.
class SalesFilterNotifier : public StateNotifier<SalesFilter> {
    Q_OBJECT
public:
    using StateNotifier<SalesFilter>::StateNotifier;

    void setQuery(const QString& text);
    // None shows every status.
    void setStatus(const std::optional<QString>& group);
    void setPeriod(const QString& code);
};

} // namespace pos
