#pragma once

#include "core/providers/provider_container.h"

#include <QMainWindow>

namespace pos {

// The composition root: the one provider container of the run and the main
// window. Screens get the container from here, passed down by reference.
class AppEntry {
public:
    AppEntry();
    AppEntry(const AppEntry&) = delete;
    AppEntry& operator=(const AppEntry&) = delete;

    ProviderContainer& container() { return m_container; }
    QMainWindow& window() { return m_window; }

private:
    // Declared first so it goes last: screens hold watches of its objects.
    ProviderContainer m_container;
    QMainWindow m_window;
};

// The application's entry: the host hands over its arguments (without the
// program name) and gets the exit code back.
int appMain(int argc, char** argv);

} // namespace pos
