/*
 * Declares the screen of a disabled terminal, split into a static step that decides what to show
 * and a widget that shows it. textFor maps a handover state to a Text, and setState applies that
 * Text, so the wording can be checked without building the widget.
 */
#pragma once

#include "features/gate/handover_state.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QProgressBar;

namespace pos {

class FormError;

class AuthScaffold;
class BusyButton;

// The revoked till: the handover of its unsent bills, then "Pair again".
class DeviceDisabledScreen : public QWidget {
    Q_OBJECT
public:
    enum class Action { pairAgain, tryAgain, discard };

    // What the screen shows for a handover state.
    struct Text {
        QString message;
        // Empty when there is nothing to report; setState passes it on even then, which replaces
        // an earlier problem.
        std::optional<QString> problem;
        bool progress = false;
        Action action = Action::tryAgain;
        QString label;
        bool enabled = true;
    };
    static Text textFor(const HandoverState& state);

    DeviceDisabledScreen(const HandoverState& state, std::function<void()> pairAgain, std::function<void()> tryAgain,
        std::function<void()> discard, QWidget* parent = nullptr);

    void setState(const HandoverState& state);

private:
    AuthScaffold* m_scaffold;
    QProgressBar* m_progress;
    FormError* m_problem;
    BusyButton* m_button;
    // What the button does now. It is replaced on each setState and read when the button is
    // clicked.
    Action m_action = Action::tryAgain;
    std::function<void()> m_pairAgain;
    std::function<void()> m_tryAgain;
    std::function<void()> m_discard;
};

} // namespace pos
