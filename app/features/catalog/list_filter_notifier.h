#pragma once

#include "core/providers/notifier.h"
#include "features/catalog/list_filter.h"

namespace pos {

// One catalog page's filter, kept while the program runs.
class ListFilterNotifier final : public StateNotifier<ListFilter> {
    Q_OBJECT
public:
    using StateNotifier<ListFilter>::StateNotifier;

    void setQuery(const QString& query);
    void setCategory(const std::optional<QString>& category);
    void setStatus(std::optional<StockStatus> status);
    void clear();
};

} // namespace pos
