/*
 * Shows one of three stacked pages: a loading bar, a message with a retry button, or the caller's
 * content. setFacts turns the facts into a view through paneView, and present puts that view on
 * screen, skipping one equal to what is already shown. retry locks the button and calls onRetry;
 * the next setFacts ends that wait, so whoever handles onRetry must report back through it.
 */
#include "widgets/list/state_pane.h"

#include "theme/text_style.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/turning_bar.h"
#include "widgets/dialogs/problem_details.h"

#include <QLabel>
#include <QProgressBar>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace pos {

namespace {

QString retryText(bool busy) { return busy ? QStringLiteral("Trying again…") : QStringLiteral("Try again"); }

} // namespace

StatePane::StatePane(Params params, QWidget* parent) :
    QWidget(parent),
    m_params(std::move(params)),
    m_stack(new QStackedLayout(this)),
    m_loading(new QWidget),
    m_message(new QWidget),
    m_contentPage(new QWidget),
    m_content(m_params.content ? m_params.content : new QWidget),
    m_text(new QLabel),
    m_retry(new QToolButton),
    m_refreshing(turningBar(2))
{
    setObjectName(QStringLiteral("statePane"));

    m_loading->setObjectName(QStringLiteral("statePaneLoading"));
    auto* loading = new QVBoxLayout(m_loading);
    auto* spinner = turningBar(4);
    spinner->setFixedWidth(160);
    auto* loadingText = new QLabel(
        m_params.words.loadingText.isEmpty() ? QStringLiteral("Loading…") : m_params.words.loadingText);
    loadingText->setObjectName(QStringLiteral("statePaneLoadingText"));
    AppTextStyles::muted().withSize(13).applyTo(loadingText);
    loading->addStretch(1);
    loading->addWidget(spinner, 0, Qt::AlignHCenter);
    loading->addWidget(loadingText, 0, Qt::AlignHCenter);
    loading->addStretch(1);

    m_message->setObjectName(QStringLiteral("statePaneMessagePage"));
    m_messageLayout = new QVBoxLayout(m_message);
    m_messageLayout->setContentsMargins(24, 16, 24, 16);
    m_messageLayout->setSpacing(10);
    m_text->setObjectName(QStringLiteral("statePaneMessage"));
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    AppTextStyles::muted().withSize(13).applyTo(m_text);
    m_retry->setObjectName(QStringLiteral("statePaneRetry"));
    m_retry->setProperty("role", "textButton");
    m_retry->setText(retryText(false));
    // Without an onRetry handler the button can never be pressed, whatever the view says.
    m_retry->setEnabled(bool(m_params.onRetry));
    connect(m_retry, &QToolButton::clicked, this, &StatePane::retry);
    m_messageLayout->addStretch(1);
    m_messageLayout->addWidget(m_text);
    m_messageLayout->addWidget(m_retry, 0, Qt::AlignHCenter);
    m_messageLayout->addStretch(1);

    auto* content = bareColumn(m_contentPage, 0);
    m_refreshing->setObjectName(QStringLiteral("statePaneRefreshing"));
    content->addWidget(m_refreshing);
    content->addWidget(m_content, 1);

    m_stack->addWidget(m_loading);
    m_stack->addWidget(m_message);
    m_stack->addWidget(m_contentPage);
    present(m_view);
}

void StatePane::setFacts(const PaneFacts& facts)
{
    // A new state is the retry's answer (or at least its start): the
    // button comes back even when the answer reads as before.
    if (m_retrying) {
        m_retrying = false;
        // retry changed the button without touching m_view, so an equal view would be skipped and
        // the button left locked; clearing m_shown forces it to be applied.
        m_shown = false;
    }
    present(paneView(facts, m_params.words));
}

void StatePane::present(const PaneView& view)
{
    if (m_shown && view == m_view) {
        return;
    }
    m_shown = true;
    m_view = view;
    switch (view.kind) {
    case PaneKind::loading:
        m_stack->setCurrentWidget(m_loading);
        break;
    case PaneKind::content:
        // Content stays in sight while it is read again; only the thin bar above it comes and
        // goes.
        m_refreshing->setVisible(view.busy);
        m_stack->setCurrentWidget(m_contentPage);
        break;
    case PaneKind::empty:
    case PaneKind::offline:
    case PaneKind::failed:
        m_text->setText(view.text);
        m_retry->setVisible(view.retry);
        m_retry->setEnabled(bool(m_params.onRetry) && !view.busy);
        m_retry->setText(retryText(view.busy));
        // Details belong to one view, so the old ones go first. Deleting the widget also takes it
        // out of the layout, which leaves the four fixed items, and deleting null does nothing.
        delete m_details;
        m_details = nullptr;
        if (!view.detail.isEmpty()) {
            m_details = new ProblemDetails(view.detail);
            m_details->setObjectName(QStringLiteral("statePaneDetails"));
            // Before the closing stretch: with stretch, text, button and stretch the count is 4,
            // so the details go in at 3, right under the button.
            m_messageLayout->insertWidget(m_messageLayout->count() - 1, m_details);
        }
        m_stack->setCurrentWidget(m_message);
        break;
    }
}

void StatePane::retry()
{
    // Once per failure: the pane waits for the state the read brings.
    if (m_retrying || !m_params.onRetry) {
        return;
    }
    // Set before the handler runs. If onRetry calls setFacts at once, that call finds the flag,
    // clears it and restores the button; in the other order the lock would be applied after the
    // answer and stay.
    m_retrying = true;
    m_retry->setEnabled(false);
    m_retry->setText(retryText(true));
    m_params.onRetry();
}

} // namespace pos
