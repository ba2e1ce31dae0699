/*
 * Replaces one part of the returns filter and carries the other over from the current state.
 */
#include "features/returns/returns_query_notifier.h"

namespace pos {

void ReturnsQueryNotifier::setQuery(const QString& text) { setState(ReturnsQuery{text, state().period}); }

void ReturnsQueryNotifier::setPeriod(const QString& code) { setState(ReturnsQuery{state().query, code}); }

} // namespace pos
