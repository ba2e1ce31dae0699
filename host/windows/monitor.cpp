/*
 * Finds the monitor nearest a point, so a point off every screen still gets an answer, and places
 * the window by plain numbers.
 */
#include "windows_host.h"

#include <windows.h>

#include <shellscalingapi.h>

namespace pos::win {

int monitorDpiNear(int x, int y)
{
    HMONITOR monitor = MonitorFromPoint(POINT{x, y}, MONITOR_DEFAULTTONEAREST);
    UINT dpiX = 0;
    UINT dpiY = 0;
    if (monitor == nullptr || FAILED(GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpiX, &dpiY)) || dpiX == 0) {
        // Keeps the scale at 1; a DPI of 0 would shrink the scaled window to nothing.
        return kBaseDpi;
    }
    return static_cast<int>(dpiX);
}

std::optional<HostRect> workAreaNear(int x, int y)
{
    HMONITOR monitor = MonitorFromPoint(POINT{x, y}, MONITOR_DEFAULTTONEAREST);
    MONITORINFO info{};
    // GetMonitorInfoW fails unless the size is set beforehand.
    info.cbSize = sizeof(info);
    if (monitor == nullptr || !GetMonitorInfoW(monitor, &info)) {
        return std::nullopt;
    }
    const RECT& work = info.rcWork;
    // RECT holds edges, not sizes: left -1920 and right 0 give a width of 1920.
    return HostRect{work.left, work.top, work.right - work.left, work.bottom - work.top};
}

bool placeWindow(void* window, HostRect outer)
{
    return SetWindowPos(
               static_cast<HWND>(window), nullptr, outer.x, outer.y, outer.width, outer.height, SWP_NOZORDER | SWP_NOACTIVATE)
        != 0;
}

} // namespace pos::win
