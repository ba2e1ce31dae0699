#pragma once

// The host's calls into Windows, behind plain types so the Qt side never
// sees <windows.h>. Windows builds only.

#include "window_placement.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pos::win {

// Output to the console of the process that started us; with none, a
// console of our own only under a debugger.
void attachConsole();
void openDebugConsole();

// COM on this thread, apartment-threaded, for the life of the message loop.
class ComApartment {
public:
    ComApartment();
    ~ComApartment();
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

    // Released early: after the loop, before the window object goes.
    void release();

private:
    bool m_held = false;
};

// The process's command line split as Windows splits it, without the
// program name, each argument as UTF-8.
std::vector<std::string> entrypointArguments();
std::string toUtf8(const wchar_t* text);

// The DPI of the monitor nearest a point (96 when it cannot be read) and
// that monitor's work area.
int monitorDpiNear(int x, int y);
std::optional<HostRect> workAreaNear(int x, int y);

// Moves and sizes a top-level window (outer rectangle, physical pixels)
// without showing or activating it.
bool placeWindow(void* window, HostRect outer);

// The user's "AppsUseLightTheme" value, if it can be read.
std::optional<std::uint32_t> readAppsUseLightTheme();
// Dark or light title bar after that value; unreadable leaves it alone.
void applyTitleBarTheme(void* window);

// The window messages the host acts on itself.
enum class HostMessage { Other, ColourModeChanged, FontsChanged };
HostMessage hostMessageKind(unsigned message);

} // namespace pos::win
