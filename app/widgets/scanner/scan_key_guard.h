#pragma once

#include "hardware/scanner/scan_burst_detector.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <memory>
#include <optional>

class QWidget;

namespace pos {

class ProviderContainer;
struct ScanKeyboard;

// Keeps a scanner's keys from acting in `scope` (a dialog): a key that comes
// within a burst's gap of the key before it is a scanner's, so it never
// presses the focused button (a space inside a code) nor reaches the dialog's
// Enter or Escape handling. Scan listeners still read every key: they look
// before this does. The first key of a burst cannot be told from a typed one.
class ScanKeyGuard : public QObject {
    Q_OBJECT
public:
    ScanKeyGuard(QWidget* scope, ProviderContainer& container);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void guard(QWidget* widget);

    QPointer<QWidget> m_scope;
    std::shared_ptr<ScanKeyboard> m_keyboard;
    std::optional<ScanBurstDetector::Stamp> m_last;
    // A key passed from a widget to its parent reaches this filter again.
    bool passedUp(QObject* receiver, const QEvent* event, int key) const;
    const QEvent* m_lastEvent = nullptr;
    int m_lastKey = 0;
    QPointer<QObject> m_lastReceiver;
    bool m_lastHeld = false;
    // Keys whose press was held back: their release goes too.
    QSet<int> m_held;
};

} // namespace pos
