/*
 * Turns what is known of a data read into the one state a pane shows. The checks run in order: a
 * usable value, then an error, then loading as what is left. Errors become a sentence for the
 * user, with the list's noun filling in where the error has none.
 */
#include "widgets/list/pane_view.h"

#include "core/api/api_errors.h"

namespace pos {

namespace {

QString failedText(const UserError& error, const PaneWords& words)
{
    const QString sentence = error.message.trimmed();
    // A failure with no sentence of its own is worded by the list.
    if (sentence.isEmpty() || sentence == UserError::fallbackMessage()) {
        return words.noun + QStringLiteral(" could not be loaded.");
    }
    return sentence;
}

} // namespace

PaneView paneView(const PaneFacts& facts, const PaneWords& words)
{
    PaneView view;
    // With a value and an old error, a running read shows the value and busy; once it ends with
    // the error still set, the error branch takes over.
    if (facts.hasValue && (facts.refreshing || !facts.error)) {
        view.kind = facts.empty ? PaneKind::empty : PaneKind::content;
        view.text = facts.empty ? words.emptyText : QString();
        view.busy = facts.refreshing;
        return view;
    }
    if (facts.error) {
        view.kind = facts.offline ? PaneKind::offline : PaneKind::failed;
        view.text
            = facts.offline ? words.noun + QStringLiteral(" load when the till is online.") : failedText(*facts.error, words);
        view.detail = facts.offline ? QString() : facts.error->detail;
        view.retry = true;
        view.busy = facts.refreshing;
        return view;
    }
    view.kind = PaneKind::loading;
    view.busy = true;
    return view;
}

bool isOfflineSentence(const QString& sentence) { return sentence.startsWith(QLatin1String("This needs a connection")); }

PaneFacts paneFactsOf(const std::exception_ptr& failure)
{
    PaneFacts facts;
    facts.error = userErrorFrom(failure);
    // A null failure never counts as offline.
    facts.offline = failure && isNetworkError(failure);
    return facts;
}

} // namespace pos
