#include "windows_host.h"

#include <windows.h>

#include <cstdio>
#include <io.h>
#include <iostream>

namespace pos::win {

void attachConsole()
{
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && IsDebuggerPresent()) {
        openDebugConsole();
    }
}

void openDebugConsole()
{
    if (!AllocConsole()) {
        return;
    }
    if (std::freopen("CONOUT$", "w", stdout) == nullptr) {
        _dup2(_fileno(stdout), 1);
    }
    if (std::freopen("CONOUT$", "w", stderr) == nullptr) {
        _dup2(_fileno(stdout), 2);
    }
    // The C++ streams follow the re-bound C streams; Qt writes through the
    // C streams, so it has nothing of its own to re-bind.
    std::ios::sync_with_stdio();
}

} // namespace pos::win
