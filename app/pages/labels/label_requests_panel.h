#pragma once

#include "core/providers/async_state.h"
#include "features/labels/label_cart_line.h"
#include "features/labels/label_request.h"

#include <QHash>
#include <QSet>
#include <QWidget>
#include <optional>

class QLabel;
class QPushButton;
class QProgressBar;
class QToolButton;
class QVBoxLayout;

namespace pos {

class ActionRunner;
class ProviderContainer;

// The label requests the backend has for this branch, at the top of the
// labels page: the cashier ticks lines, takes them into the label list, or
// dismisses a request that needs no labels. Offline it says so, and the
// page below still prints by hand.
class LabelRequestsPanel final : public QWidget {
    Q_OBJECT
public:
    explicit LabelRequestsPanel(ProviderContainer& container, QWidget* parent = nullptr);

    // The request's chosen lines: the cashier's, else the default choice.
    QSet<QString> chosenFor(const LabelRequest& request) const;

private:
    void rebuild();
    void followCart(const QList<LabelCartLine>& lines);
    QWidget* requestCard(const LabelRequest& request, const QSet<QString>& cartKeys);
    void toggle(const LabelRequest& request, const QString& variantId, bool on);
    void addToList(const LabelRequest& request);
    void dismiss(const LabelRequest& request);

    ProviderContainer& m_container;
    AsyncState<QList<LabelRequest>> m_requests;
    // The keys of the list's request lines: all the cards show of the list.
    QSet<QString> m_cartKeys;
    QHash<QString, QSet<QString>> m_chosen;
    std::optional<QString> m_dismissing;
    // Whether a request's card is open, by "label-request-" + id.
    QHash<QString, bool> m_expanded;
    QLabel* m_header;
    QToolButton* m_refresh;
    QProgressBar* m_loading;
    QLabel* m_message;
    QWidget* m_cards = nullptr;
    // Each open card's "Add … to list", by request id, set again in place.
    QHash<QString, QPushButton*> m_addButtons;
    QVBoxLayout* m_column;
    ActionRunner* m_asking;
    ActionRunner* m_sending;
};

} // namespace pos
