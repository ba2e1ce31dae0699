/*
 * Turns a project into a live root widget through two symbols looked up by name in the library.
 * load() has to succeed before createRoot() can return anything, since it fills the pointers the
 * other two methods call through.
 */
#include "module_loader.h"

#include "app_module.h"

#include <QDir>

namespace pos {

QString ModuleLoader::resolve(const std::wstring& path, const QString& programDir)
{
    QString relative = QString::fromStdWString(path);
    // Outside Windows a backslash is an ordinary file name character, so "data\app.so" would name
    // one file instead of a file in a folder.
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::cleanPath(QDir(programDir).absoluteFilePath(relative));
}

bool ModuleLoader::load(const EngineProject& project, const QString& programDir)
{
    m_library.setFileName(resolve(project.libraryPath, programDir));
    if (!m_library.load()) {
        m_error = m_library.errorString();
        return false;
    }
    const char* createName = project.entrypoint.empty() ? kAppCreateSymbol : project.entrypoint.c_str();
    m_create = reinterpret_cast<void*>(m_library.resolve(createName));
    m_release = reinterpret_cast<void*>(m_library.resolve(kAppReleaseSymbol));
    if (m_create == nullptr || m_release == nullptr) {
        m_error = QStringLiteral("%1 has no application entry").arg(m_library.fileName());
        // Both are dropped even when one was found, so no root can be made that could not be
        // released.
        m_create = m_release = nullptr;
        return false;
    }
    return true;
}

QWidget* ModuleLoader::createRoot(const std::vector<std::string>& arguments)
{
    if (m_create == nullptr) {
        return nullptr;
    }
    // The array only borrows the characters, ends with this call and has no closing null entry:
    // the entry must go by the count and copy what it keeps.
    std::vector<const char*> pointers;
    pointers.reserve(arguments.size());
    for (const std::string& argument : arguments) {
        pointers.push_back(argument.c_str());
    }
    QWidget* root = reinterpret_cast<VantrelAppCreate>(m_create)(static_cast<int>(pointers.size()), pointers.data());
    if (root == nullptr) {
        m_error = QStringLiteral("the application's entry made no window content");
    }
    return root;
}

void ModuleLoader::releaseRoot(QWidget* root)
{
    if (m_release != nullptr && root != nullptr) {
        reinterpret_cast<VantrelAppRelease>(m_release)(root);
    }
}

} // namespace pos
