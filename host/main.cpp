// The till program: prepares the process, opens the main window with the
// application from "data/app.so" inside and runs the event loop until the
// window is closed. Exit code 0 after a close, 1 when the window or the
// application cannot be made (nothing is shown then).
#include "engine_project.h"
#include "engine_window.h"

#include <QApplication>
#include <QIcon>
#include <memory>

#ifdef Q_OS_WIN
#include "windows/windows_host.h"
#endif

int main(int argc, char** argv)
{
#ifdef Q_OS_WIN
    pos::win::attachConsole();
    pos::win::ComApartment com;
#endif
    pos::EngineProject project = pos::engineProjectIn(L"data");
#ifdef Q_OS_WIN
    // Read again from the process's command line: every argument as
    // Windows split it, converted from UTF-16.
    project.entrypointArguments = pos::win::entrypointArguments();
#else
    // Taken before Qt reads its own options out of argv.
    project.entrypointArguments = pos::argumentsAfterProgram(argc, argv);
#endif

    QApplication app(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/vantrel/icon.png")));
    // The main window ends the loop itself when it closes, after the
    // application inside it is released.
    QApplication::setQuitOnLastWindowClosed(false);

    auto window = std::make_unique<pos::EngineWindow>(project);
    if (!window->open(QStringLiteral("POS"), QPoint(10, 10), QSize(1280, 720))) {
        window.reset();
        return 1;
    }
    window->setQuitWhenClosed(true);
    const int code = QApplication::exec();
#ifdef Q_OS_WIN
    com.release();
#endif
    window.reset();
    return code;
}
