#pragma once

#include "core/providers/provider_container.h"

#include <QMainWindow>
#include <QStringList>

namespace pos {

// The composition root: the one provider container of the run and the root
// widget, which the host embeds in its window. Screens get the container
// from here, passed down by reference.
class AppEntry {
public:
    explicit AppEntry(QStringList arguments = {});
    AppEntry(const AppEntry&) = delete;
    AppEntry& operator=(const AppEntry&) = delete;

    ProviderContainer& container() { return m_container; }
    QMainWindow& window() { return m_window; }
    // The program's arguments, without the program name.
    const QStringList& arguments() const { return m_arguments; }

private:
    // Declared first so it goes last: screens hold watches of its objects.
    ProviderContainer m_container;
    QMainWindow m_window;
    QStringList m_arguments;
};

} // namespace pos
