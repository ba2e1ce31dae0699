/*
 * Fills the start-up values by joining text alone: no path is checked or opened here, and the
 * entry point stays empty.
 */
#include "engine_project.h"

namespace pos {

EngineProject engineProjectIn(const std::wstring& folder)
{
    EngineProject project;
    project.assetsPath = folder + L"\\assets";
    project.icuDataPath = folder + L"\\icudtl.dat";
    project.libraryPath = folder + L"\\app.so";
    return project;
}

std::vector<std::string> argumentsAfterProgram(int argc, const char* const* argv)
{
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        // A std::string cannot be built from a null pointer; "" also keeps the later arguments at
        // their positions.
        arguments.emplace_back(argv[i] ? argv[i] : "");
    }
    return arguments;
}

} // namespace pos
