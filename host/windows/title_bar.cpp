/*
 * Reads the user's theme value, has darkTitleBarFor() choose the look and passes it to the desktop
 * window manager. Nothing is cached, so repeating the call after a colour change picks up the
 * current setting.
 */
#include "title_bar_choice.h"
#include "windows_host.h"

#include <windows.h>

#include <dwmapi.h>

namespace pos::win {

namespace {

// DWMWA_USE_IMMERSIVE_DARK_MODE, which older SDK headers do not name.
constexpr DWORD kDarkModeAttribute = 20;

} // namespace

std::optional<std::uint32_t> readAppsUseLightTheme()
{
    DWORD value = 0;
    DWORD size = sizeof(value);
    const LSTATUS status = RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
        L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &value, &size);
    // The type flag makes a value that is not a DWORD fail too, so missing and mistyped values
    // both give nullopt.
    if (status != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

void applyTitleBarTheme(void* window)
{
    const std::optional<bool> dark = darkTitleBarFor(readAppsUseLightTheme());
    if (!dark) {
        return;
    }
    // The attribute takes a four-byte BOOL, not a C++ bool. FALSE is written as well, so a return
    // to light undoes an earlier dark bar.
    const BOOL enable = *dark ? TRUE : FALSE;
    DwmSetWindowAttribute(static_cast<HWND>(window), kDarkModeAttribute, &enable, sizeof(enable));
}

HostMessage hostMessageKind(unsigned message)
{
    switch (message) {
    case WM_DWMCOLORIZATIONCOLORCHANGED:
        return HostMessage::ColourModeChanged;
    case WM_FONTCHANGE:
        return HostMessage::FontsChanged;
    default:
        return HostMessage::Other;
    }
}

} // namespace pos::win
