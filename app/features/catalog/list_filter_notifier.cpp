/*
 * Changes one part of the page's filter at a time by storing a filter derived from the current
 * one, or resets it to a default-built filter.
 */
#include "features/catalog/list_filter_notifier.h"

namespace pos {

void ListFilterNotifier::setQuery(const QString& query) { setState(state().withQuery(query)); }

void ListFilterNotifier::setCategory(const std::optional<QString>& category) { setState(state().withCategory(category)); }

void ListFilterNotifier::setStatus(std::optional<StockStatus> status) { setState(state().withStatus(status)); }

void ListFilterNotifier::clear() { setState(ListFilter{}); }

} // namespace pos
