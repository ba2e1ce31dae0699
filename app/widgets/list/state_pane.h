#pragma once

#include "widgets/list/pane_view.h"

#include <QWidget>
#include <functional>

class QLabel;
class QProgressBar;
class QStackedLayout;
class QToolButton;
class QVBoxLayout;

namespace pos {

// Stands in for a list or page body until it has something to show:
// loading, offline, failed (the sentence, a retry and the detail fold),
// empty, or the content itself. The caller feeds it the state it follows.
class StatePane : public QWidget {
    Q_OBJECT
public:
    struct Params {
        PaneWords words{};
        // Shown when there is a value with something in it; the pane takes it.
        QWidget* content = nullptr;
        // Reads again (the notifier's refresh). Without it the retry is disabled.
        std::function<void()> onRetry{};
    };

    explicit StatePane(Params params, QWidget* parent = nullptr);

    void setFacts(const PaneFacts& facts);
    template <class T>
    void setState(const AsyncState<T>& state)
    {
        setFacts(paneFacts(state));
    }
    template <class T, class IsEmpty>
    void setState(const AsyncState<T>& state, IsEmpty isEmpty)
    {
        setFacts(paneFacts(state, isEmpty));
    }

    const PaneView& view() const { return m_view; }
    QWidget* content() const { return m_content; }

private:
    void present(const PaneView& view);
    void retry();

    Params m_params;
    PaneView m_view;
    bool m_shown = false;
    bool m_retrying = false;
    QStackedLayout* m_stack;
    QWidget* m_loading;
    QWidget* m_message;
    QWidget* m_contentPage;
    QWidget* m_content;
    QLabel* m_text;
    QToolButton* m_retry;
    QVBoxLayout* m_messageLayout;
    QWidget* m_details = nullptr;
    QProgressBar* m_refreshing;
};

} // namespace pos
