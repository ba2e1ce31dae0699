#pragma once

#include <QStringList>

namespace pos {

// The application's entry: the host hands over its arguments (without the
// program name) and gets the exit code back.
int appMain(int argc, char** argv);

} // namespace pos
