/*
 * Tells whether Caps Lock is on, from the kernel's LED files or, on Windows, from the key's toggle
 * state; the platform is chosen at compile time.
 */
#include "platform/keyboard_state.h"

#include <QDir>
#include <QFile>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace pos {

SysfsKeyboardState::SysfsKeyboardState(QString ledsRoot) : m_root(std::move(ledsRoot)) { }

bool SysfsKeyboardState::capsLock() const
{
    const QDir root(m_root);
    const QStringList leds = root.entryList({QStringLiteral("*::capslock")}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
    for (const QString& led : leds) {
        QFile file(root.filePath(led + QStringLiteral("/brightness")));
        // An unreadable file or text that is no number counts as unlit, and the search goes on to
        // the next LED.
        if (file.open(QIODevice::ReadOnly) && file.readAll().trimmed().toInt() > 0) {
            return true;
        }
    }
    return false;
}

#ifdef Q_OS_WIN
namespace {
class WindowsKeyboardState final : public KeyboardState {
public:
    // The low bit is the toggle; the high bit would only say the key is held down.
    bool capsLock() const override { return (::GetKeyState(VK_CAPITAL) & 1) != 0; }
};
} // namespace
#endif

std::shared_ptr<KeyboardState> platformKeyboardState()
{
#ifdef Q_OS_WIN
    return std::make_shared<WindowsKeyboardState>();
#else
    return std::make_shared<SysfsKeyboardState>();
#endif
}

} // namespace pos
