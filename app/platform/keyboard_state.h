#pragma once

#include <QString>
#include <memory>

namespace pos {

// The state of the computer's keyboard that scans depend on.
class KeyboardState {
public:
    virtual ~KeyboardState() = default;
    virtual bool capsLock() const = 0;
};

// Linux: the Caps Lock LEDs the kernel exposes under `ledsRoot`
// (/sys/class/leds/<device>::capslock/brightness); on when any is lit.
// Works without a display server and for every keyboard plugged in.
class SysfsKeyboardState final : public KeyboardState {
public:
    explicit SysfsKeyboardState(QString ledsRoot = QStringLiteral("/sys/class/leds"));
    bool capsLock() const override;

private:
    QString m_root;
};

// The keyboard state of the platform the program runs on.
std::shared_ptr<KeyboardState> platformKeyboardState();

} // namespace pos
