#include "app_entry.h"

#include "core/config/env.h"
#include "shell/pos_app.h"
#include "utils/clock.h"

#include <QApplication>

namespace pos {

AppEntry::AppEntry()
{
    m_window.setWindowTitle(QStringLiteral("POS"));
    m_window.setGeometry(10, 10, 1280, 720);
}

int appMain(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vantrel"));
    QApplication::setOrganizationName(QStringLiteral("vantrel"));
    Env::loadAppVersion();

    // Made after the application and gone before it, so the database and
    // every screen close while Qt is still up.
    AppEntry entry;
    new PosApp(entry.container(), entry.window(), SystemClock::instance());
    entry.window().show();
    return app.exec();
}

} // namespace pos
