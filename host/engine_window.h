#pragma once

#include "engine_project.h"
#include "module_loader.h"

#include <QPoint>
#include <QSize>
#include <QWidget>
#include <memory>

class QAbstractNativeEventFilter;

namespace pos {

// The main window: opened hidden at its scaled place, with the
// application's root widget from the module inside, and shown once that
// root has drawn its first frame, so the shop never sees it half-drawn.
// Qt does what a hand-written window needs besides: the window class and
// message loop, resizing and focusing the content, and the move and resize
// Windows suggests when the window reaches a monitor of another DPI.
class EngineWindow : public QWidget {
    Q_OBJECT
public:
    explicit EngineWindow(EngineProject project);
    ~EngineWindow() override;

    // Makes the window (hidden) and the application inside it; false when
    // either cannot be made, with the reason logged.
    bool open(const QString& title, QPoint origin, QSize size);
    // Shows the window normally; true when it was already visible.
    bool reveal();
    void setQuitWhenClosed(bool quit) { m_quitWhenClosed = quit; }
    // Releases the application's root through the module.
    void teardown();

    QWidget* content() const { return m_root; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool afterCreate();
    void placeOpening(QPoint origin, QSize size);
    void embedContent(QWidget* content);

    EngineProject m_project;
    ModuleLoader m_module;
    QWidget* m_root = nullptr;
    bool m_quitWhenClosed = false;
    bool m_frameSeen = false;
    std::unique_ptr<QAbstractNativeEventFilter> m_nativeMessages;
};

} // namespace pos
