#pragma once

#include <string>
#include <vector>

namespace pos {

// What the application is started with. The paths are relative, written
// with backslashes as on Windows, and resolved against the program's folder.
// Qt brings its own ICU and the application's resources are compiled into
// the module, so only the module path is read today; the other two keep the
// layout of the shipped "data" folder.
struct EngineProject {
    std::wstring assetsPath;
    std::wstring icuDataPath;
    std::wstring libraryPath;
    // Empty: the module's own entry.
    std::string entrypoint;
    std::vector<std::string> entrypointArguments;
};

// The project of the program's data folder ("data").
EngineProject engineProjectIn(const std::wstring& folder);

// The arguments after the program name, as the process got them (UTF-8 on
// Linux).
std::vector<std::string> argumentsAfterProgram(int argc, const char* const* argv);

} // namespace pos
