// Links every Windows call of the host into one program, so the cross
// build finds a missing import as well as a compile error. Never run.
#include "engine_project.h"
#include "title_bar_choice.h"
#include "windows/windows_host.h"

int main()
{
    pos::win::attachConsole();
    pos::win::ComApartment com;
    pos::EngineProject project = pos::engineProjectIn(L"data");
    project.entrypointArguments = pos::win::entrypointArguments();
    const int dpi = pos::win::monitorDpiNear(10, 10);
    pos::HostRect rect = pos::scaledOpenRect(10, 10, 1280, 720, dpi);
    if (auto area = pos::win::workAreaNear(10, 10)) {
        rect = pos::fitInside(rect, *area);
    }
    pos::win::placeWindow(nullptr, rect);
    pos::win::applyTitleBarTheme(nullptr);
    com.release();
    return pos::win::hostMessageKind(0) == pos::win::HostMessage::Other && pos::darkTitleBarFor(0).value_or(false) ? 0 : 1;
}
