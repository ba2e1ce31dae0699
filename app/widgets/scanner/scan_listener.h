#pragma once

#include "hardware/scanner/scan_burst_detector.h"
#include "hardware/scanner/scan_read.h"

#include <QObject>
#include <QPointer>
#include <chrono>
#include <functional>
#include <memory>

class QKeyEvent;
class QWidget;

namespace pos {

class Clock;
class ClockTimer;
class KeyboardState;
class LastScanNotifier;
class ProviderContainer;
struct ScanKeyboard;

struct ScanListenerOptions {
    // Each finished code while no text field has the focus.
    std::function<void(const QString&)> onScan;
    // Each finished code with its timing facts, focus or not.
    std::function<void(const ScanRead&)> onRead;
    // The pause after the last key that finishes a code without an ending key.
    std::chrono::milliseconds idle{200};
};

// Turns scanner bursts into codes while `scope` is visible and enabled (a
// disabled scope, such as the shell under the screen lock, reads nothing).
// It sees every key press of the app before focus handling and never
// consumes one, so typing reaches the focused field as usual. Every code
// also becomes the app's last scan. Lives as long as `parent` (by default
// `scope`).
class ScanListener : public QObject {
    Q_OBJECT
public:
    ScanListener(QWidget* scope, ProviderContainer& container, ScanListenerOptions options, QObject* parent = nullptr);
    ~ScanListener() override;

    // An editable text field (or something inside one) has the focus.
    static bool typing();
    // `screen` is shown with nothing over it (a popup, a dialog, another
    // modal window): a scan it hears is meant for it.
    static bool inFront(const QWidget* screen);
    // The key's time for burst gaps: the keyboard's own stamp, else `clock`.
    static ScanBurstDetector::Stamp stampOf(const QKeyEvent& key, const Clock& clock);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool continuesLast(QObject* receiver, const QKeyEvent& key);
    void onKey(const QKeyEvent& key);
    void scanned(const QString& code);
    void drop();
    bool reading() const;

    QPointer<QWidget> m_scope;
    ScanListenerOptions m_options;
    std::shared_ptr<LastScanNotifier> m_lastScan;
    std::shared_ptr<ScanKeyboard> m_keyboard;
    ScanBurstDetector m_detector;
    std::unique_ptr<ClockTimer> m_idle;

    // One key press reaches the app's filter once per object it passes
    // (the window, the focused widget, its parents); it counts once.
    const QEvent* m_lastEvent = nullptr;
    QPointer<QObject> m_lastReceiver;
    int m_lastKey = 0;
    quint64 m_lastStamp = 0;
};

} // namespace pos
