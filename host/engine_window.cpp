#include "engine_window.h"

#include "native_plugins.h"
#include "window_placement.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCloseEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#ifdef Q_OS_WIN
#include "windows/native_messages.h"
#include "windows/windows_host.h"
#endif

namespace pos {

EngineWindow::EngineWindow(EngineProject project) : m_project(std::move(project))
{
    setObjectName(QStringLiteral("engineWindow"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

EngineWindow::~EngineWindow()
{
    // Before QWidget deletes its children: the root belongs to the module.
    teardown();
}

bool EngineWindow::open(const QString& title, QPoint origin, QSize size)
{
    teardown();
    setWindowTitle(title);
    placeOpening(origin, size);
    return afterCreate();
}

void EngineWindow::placeOpening(QPoint origin, QSize size)
{
#ifdef Q_OS_WIN
    // Physical pixels on the native window, after the DPI of the monitor
    // the window opens on. The logical place first, so Qt counts the window
    // as placed and sized and does not size it to its content when shown.
    move(origin);
    resize(size);
    void* handle = reinterpret_cast<void*>(winId());
    const int dpi = win::monitorDpiNear(origin.x(), origin.y());
    HostRect rect = scaledOpenRect(origin.x(), origin.y(), size.width(), size.height(), dpi);
    if (const std::optional<HostRect> area = win::workAreaNear(origin.x(), origin.y())) {
        rect = fitInside(rect, *area);
    }
    win::placeWindow(handle, rect);
    win::applyTitleBarTheme(handle);
    m_nativeMessages = std::make_unique<NativeMessages>(handle);
    QCoreApplication::instance()->installNativeEventFilter(m_nativeMessages.get());
#else
    // Logical pixels: Qt maps them to device pixels with the scale of the
    // screen, so the DPI rule is applied there. The origin places the frame;
    // the frame's margins come off the outer size where the platform knows
    // them before the window is shown (else the window manager adds them).
    HostRect rect = scaledOpenRect(origin.x(), origin.y(), size.width(), size.height(), kBaseDpi);
    QScreen* screen = QGuiApplication::screenAt(origin);
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen != nullptr) {
        const QRect work = screen->availableGeometry();
        rect = fitInside(rect, HostRect{work.x(), work.y(), work.width(), work.height()});
    }
    move(rect.x, rect.y);
    winId();
    const QMargins frame = windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
    resize(rect.width - frame.left() - frame.right(), rect.height - frame.top() - frame.bottom());
#endif
}

bool EngineWindow::afterCreate()
{
    if (!m_module.load(m_project, QCoreApplication::applicationDirPath())) {
        qCritical("The application module could not be loaded: %s", qUtf8Printable(m_module.error()));
        return false;
    }
    m_root = m_module.createRoot(m_project.entrypointArguments);
    if (m_root == nullptr) {
        qCritical("The application could not be started: %s", qUtf8Printable(m_module.error()));
        return false;
    }
    qApp->setProperty(kNativeServicesProperty, registerNativePlugins());
    embedContent(m_root);
    // The first paint of the root is its first frame: the window shows then.
    m_frameSeen = false;
    m_root->installEventFilter(this);
    // Draws that frame now, offscreen, while the window is still hidden.
    m_root->grab();
    return true;
}

void EngineWindow::embedContent(QWidget* content)
{
    layout()->addWidget(content);
    content->show();
    content->setFocus();
}

bool EngineWindow::reveal()
{
    const bool wasVisible = isVisible();
    showNormal();
    return wasVisible;
}

bool EngineWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_root && event->type() == QEvent::Paint && !m_frameSeen) {
        m_frameSeen = true;
        // Not inside the paint: shown once it is over.
        QMetaObject::invokeMethod(
            this, [this] { reveal(); }, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void EngineWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (!event->isAccepted()) {
        return;
    }
    // Queued: the close may come from inside the root's own handlers. The
    // root goes first, then the loop ends.
    QMetaObject::invokeMethod(
        this, [this] { teardown(); }, Qt::QueuedConnection);
    if (m_quitWhenClosed) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
    }
}

void EngineWindow::teardown()
{
    if (m_root != nullptr) {
        QWidget* root = m_root;
        m_root = nullptr;
        root->removeEventFilter(this);
        m_module.releaseRoot(root);
    }
    if (m_nativeMessages != nullptr) {
        QCoreApplication::instance()->removeNativeEventFilter(m_nativeMessages.get());
        m_nativeMessages.reset();
    }
}

} // namespace pos
