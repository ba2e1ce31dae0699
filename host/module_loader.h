#pragma once

#include "engine_project.h"

#include <QLibrary>
#include <QString>

class QWidget;

namespace pos {

// The application module of a project: loaded once, its entry called for
// the root widget, the root released through the module again. The library
// stays loaded for the life of the process (Qt keeps metatypes of it).
class ModuleLoader {
public:
    ModuleLoader() = default;
    ModuleLoader(const ModuleLoader&) = delete;
    ModuleLoader& operator=(const ModuleLoader&) = delete;

    // Loads the module of the project, relative to programDir, and finds
    // its entry points; false with a reason in error() when it cannot.
    bool load(const EngineProject& project, const QString& programDir);
    // The application's root widget for these arguments, or null.
    QWidget* createRoot(const std::vector<std::string>& arguments);
    void releaseRoot(QWidget* root);

    QString error() const { return m_error; }

    // A project path ("data\app.so") as a file under the program's folder.
    static QString resolve(const std::wstring& path, const QString& programDir);

private:
    QLibrary m_library;
    void* m_create = nullptr;
    void* m_release = nullptr;
    QString m_error;
};

} // namespace pos
