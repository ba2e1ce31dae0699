/*
 * Takes the arguments from the process's own UTF-16 command line and converts them with the shared
 * UTF-8 code.
 */
#include "utf16_text.h"
#include "windows_host.h"

#include <windows.h>

#include <shellapi.h>

namespace pos::win {

// The cast in toUtf8 reads wchar_t memory as char16_t units.
static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows text is UTF-16");

std::string toUtf8(const wchar_t* text) { return pos::toUtf8(reinterpret_cast<const char16_t*>(text)); }

std::vector<std::string> entrypointArguments()
{
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr) {
        return {};
    }
    std::vector<std::string> list;
    // The first is the program name.
    for (int i = 1; i < count; ++i) {
        list.push_back(toUtf8(arguments[i]));
    }
    // The array and its strings are one block, freed once, after the strings were converted into
    // the list.
    LocalFree(arguments);
    return list;
}

} // namespace pos::win
