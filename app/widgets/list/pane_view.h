#pragma once

#include "core/providers/async_state.h"
#include "widgets/seams/user_error.h"

#include <QString>
#include <exception>
#include <optional>

namespace pos {

// What a list or page knows of its data, whatever source it came from.
struct PaneFacts {
    bool hasValue = false;
    // The value holds nothing to show (no rows).
    bool empty = false;
    // A read runs again; what was there stays shown meanwhile.
    bool refreshing = false;
    std::optional<UserError> error{};
    // The failure was no connection or a time-out.
    bool offline = false;
};

// The words of one list: the plural noun with a capital ("Business
// customers") for its failures, and its empty message.
struct PaneWords {
    QString noun{};
    QString emptyText{};
    // Under the spinner while nothing has come yet; empty: "Loading…".
    QString loadingText{};
};

enum class PaneKind { loading, offline, failed, empty, content };

struct PaneView {
    PaneKind kind = PaneKind::loading;
    QString text{}; // the message of offline, failed and empty
    QString detail{}; // the failure's technical detail, for the fold
    bool retry = false;
    // A read runs: the retry shows it is busy, the content a thin bar.
    bool busy = false;

    bool operator==(const PaneView&) const = default;
};

// Which state a pane shows. A value being read again stays shown; a failure
// shows its sentence (or the noun's fallback when it has none of its own)
// with a retry, even over an older value.
PaneView paneView(const PaneFacts& facts, const PaneWords& words);

// The sentence a back-office read gives for no connection: a failure whose
// sentence begins so counts as offline.
bool isOfflineSentence(const QString& sentence);

// The facts of a failed read from the failure itself.
PaneFacts paneFactsOf(const std::exception_ptr& failure);

namespace detail {

template <class S>
bool refreshingOf(const S& state)
{
    if constexpr (requires { state.isRefreshing(); }) {
        return state.isRefreshing();
    } else if constexpr (requires { bool(state.refreshing); }) {
        return bool(state.refreshing);
    } else {
        return false;
    }
}

} // namespace detail

// The facts of an AsyncState; `isEmpty` says whether its value has nothing to
// show. The error is the failure's sentence, so offline is read from it.
template <class T, class IsEmpty>
PaneFacts paneFacts(const AsyncState<T>& state, IsEmpty isEmpty)
{
    PaneFacts facts;
    facts.hasValue = state.hasValue();
    facts.empty = state.hasValue() && isEmpty(*state.value);
    facts.refreshing = detail::refreshingOf(state);
    if (state.error) {
        facts.error = UserError{*state.error, {}};
        facts.offline = isOfflineSentence(*state.error);
    }
    return facts;
}

template <class T>
PaneFacts paneFacts(const AsyncState<T>& state)
{
    return paneFacts(state, [](const T& value) { return value.empty(); });
}

} // namespace pos
