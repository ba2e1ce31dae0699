#include "native_messages.h"

#include "windows_host.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>

#include <windows.h>

namespace pos {

bool NativeMessages::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/)
{
    if (eventType != "windows_generic_MSG") {
        return false;
    }
    const MSG* msg = static_cast<const MSG*>(message);
    switch (win::hostMessageKind(msg->message)) {
    case win::HostMessage::ColourModeChanged:
        if (msg->hwnd == static_cast<HWND>(m_window)) {
            win::applyTitleBarTheme(m_window);
        }
        break;
    case win::HostMessage::FontsChanged:
        if (msg->hwnd == static_cast<HWND>(m_window)) {
            reloadSystemFonts();
        }
        break;
    case win::HostMessage::Other:
        break;
    }
    // Qt goes on with every message as before.
    return false;
}

void reloadSystemFonts()
{
    // Qt has no public call to re-read the system fonts, but adding and
    // removing an application font drops its font database, which is then
    // filled again from the system on next use.
    const QString fonts = QDir(qEnvironmentVariable("WINDIR")).filePath(QStringLiteral("Fonts/segoeui.ttf"));
    const int id = QFontDatabase::addApplicationFont(fonts);
    if (id >= 0) {
        QFontDatabase::removeApplicationFont(id);
    }
    QApplication::setFont(QApplication::font());
}

} // namespace pos
