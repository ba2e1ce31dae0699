#include "app_module.h"

#include "app_entry.h"
#include "core/config/env.h"
#include "shell/pos_app.h"
#include "utils/clock.h"
#include "utils/freed_memory.h"

#include <QApplication>
#include <memory>

namespace {

// The run the host holds between the two calls. The module is one
// application; a C entry cannot hand an owner across, so it stays here.
std::unique_ptr<pos::AppEntry>& liveApp()
{
    static std::unique_ptr<pos::AppEntry> entry;
    return entry;
}

} // namespace

extern "C" Q_DECL_EXPORT QWidget* vantrelAppCreate(int count, const char* const* arguments)
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr || liveApp() != nullptr) {
        return nullptr;
    }
    QStringList list;
    for (int i = 0; i < count; ++i) {
        list << QString::fromUtf8(arguments[i]);
    }
    // Nothing may cross the C boundary as an exception.
    try {
        pos::setAllocatorPolicy();
        QApplication::setApplicationName(QStringLiteral("vantrel"));
        QApplication::setOrganizationName(QStringLiteral("vantrel"));
        pos::Env::loadAppVersion();
        auto entry = std::make_unique<pos::AppEntry>(list);
        new pos::PosApp(entry->container(), entry->window(), pos::SystemClock::instance());
        QWidget* root = &entry->window();
        liveApp() = std::move(entry);
        return root;
    } catch (const std::exception& error) {
        qCritical("The application could not start: %s", error.what());
    } catch (...) {
        qCritical("The application could not start.");
    }
    return nullptr;
}

extern "C" Q_DECL_EXPORT void vantrelAppRelease(QWidget* root)
{
    // Screens and the database close here, while Qt is still up.
    if (liveApp() != nullptr && &liveApp()->window() == root) {
        liveApp().reset();
    }
}
