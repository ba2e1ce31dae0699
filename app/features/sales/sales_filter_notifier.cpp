/*
 * Each setter publishes a copy of the filter with one field replaced.
 */
#include "features/sales/sales_filter_notifier.h"

namespace pos {

void SalesFilterNotifier::setQuery(const QString& text) { setState(state().copyWith(text)); }

void SalesFilterNotifier::setStatus(const std::optional<QString>& group)
{
    // The outer optional marks the status as given, so an empty inner one clears it.
    setState(state().copyWith(std::nullopt, std::optional<std::optional<QString>>(group)));
}

void SalesFilterNotifier::setPeriod(const QString& code) { setState(state().copyWith(std::nullopt, std::nullopt, code)); }

} // namespace pos
