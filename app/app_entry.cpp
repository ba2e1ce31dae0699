#include "app_entry.h"

#include "core/config/env.h"

#include <QApplication>
#include <QMainWindow>

namespace pos {

int appMain(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vantrel"));
    QApplication::setOrganizationName(QStringLiteral("vantrel"));
    Env::loadAppVersion();

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("POS"));
    window.setGeometry(10, 10, 1280, 720);
    window.show();
    return app.exec();
}

} // namespace pos
