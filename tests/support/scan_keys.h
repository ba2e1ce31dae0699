#pragma once

// Scanning in tests.
//
// typeScan sends a code to `target` as a keyboard-wedge scanner types it:
// one key press and release per character, `gap` apart on the fake clock,
// then the ending key (Qt::Key_Return, Qt::Key_Tab, or Qt::Key_unknown for
// none: the listener then finishes the code once the clock moves past its
// idle time). The key events carry no timestamp, so listeners take the time
// from the clock of scanKeyboardProvider: call useScanKeyboard first.
//
// typeByHand types text as a person does, keys `gap` apart on the fake
// clock: too slow to be read as a scanner's burst.
//
// Screens that check for a scanner on their own (the billing page's
// once-per-run check) open a dialog when none is found. Other tests keep it
// quiet with useScannerPresent(container), which makes the search find one
// scanner, or by marking scannerPromptedProvider before the screen opens.

#include "core/providers/provider_container.h"
#include "hardware/scanner/scan_keyboard.h"
#include "hardware/scanner/scanner_finder.h"
#include "platform/keyboard_state.h"
#include "support/fake_clock.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>
#include <chrono>
#include <memory>

namespace pos::test {

// A keyboard whose Caps Lock a test sets.
class FakeKeyboardState final : public KeyboardState {
public:
    bool caps = false;
    bool capsLock() const override { return caps; }
};

// A finder that answers with a set status and counts the searches.
class FakeScannerFinder final : public ScannerFinder {
public:
    explicit FakeScannerFinder(ScannerStatus answer = {}) : next(std::move(answer)) { }
    ScannerStatus next;
    int searches = 0;
    QCoro::Task<ScannerStatus> status() override
    {
        ++searches;
        ScannerStatus answer = next;
        co_return answer;
    }
};

// Listeners in `container` use `clock` and `keyboard` (a fresh fake when
// none is given); returns the keyboard.
inline std::shared_ptr<FakeKeyboardState> useScanKeyboard(
    ProviderContainer& container, FakeClock& clock, std::shared_ptr<FakeKeyboardState> keyboard = {})
{
    if (!keyboard) {
        keyboard = std::make_shared<FakeKeyboardState>();
    }
    container.overrideWith(scanKeyboardProvider, std::make_shared<ScanKeyboard>(ScanKeyboard{&clock, keyboard}));
    return keyboard;
}

// The search for scanners finds one USB scanner.
inline std::shared_ptr<FakeScannerFinder> useScannerPresent(ProviderContainer& container)
{
    auto finder = std::make_shared<FakeScannerFinder>(ScannerStatus::listed(
        {ScannerDevice{QStringLiteral("win:0c2e:0b61"), QStringLiteral("Test scanner"), QStringLiteral("USB"), true}}));
    container.overrideWith<ScannerFinder>(scannerFinderProvider, finder);
    return finder;
}

inline void sendScanKey(QWidget* target, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &release);
}

inline void typeScan(QWidget* target, FakeClock& clock, const QString& code,
    std::chrono::milliseconds gap = std::chrono::milliseconds(8), Qt::Key ending = Qt::Key_Return)
{
    bool first = true;
    for (const QChar c : code) {
        if (!first) {
            clock.advanceMs(gap.count());
        }
        first = false;
        const ushort u = c.toUpper().unicode();
        sendScanKey(target, u < 0x7f ? int(u) : int(Qt::Key_unknown), QString(c));
    }
    if (ending == Qt::Key_Return || ending == Qt::Key_Enter) {
        clock.advanceMs(gap.count());
        sendScanKey(target, ending, QStringLiteral("\r"));
    } else if (ending == Qt::Key_Tab) {
        clock.advanceMs(gap.count());
        sendScanKey(target, ending, QStringLiteral("\t"));
    }
}

inline void typeByHand(
    QWidget* target, FakeClock& clock, const QString& text, std::chrono::milliseconds gap = std::chrono::milliseconds(150))
{
    for (const QChar c : text) {
        clock.advanceMs(gap.count());
        QTest::keyClick(target, c.toLatin1());
    }
}

} // namespace pos::test
