// A stand-in application module for the program test. It records, one
// line each, to the file named by VANTREL_TEST_RECORD: the arguments its
// entry got, whether the main window was visible then, every window shown,
// and at its first frame on screen the window's title, outer place and the
// native services started; then it closes the window.
// VANTREL_TEST_MODULE_MODE=no-root makes its entry fail.
#include "app_module.h"

#include <QApplication>
#include <QFile>
#include <QPaintEvent>
#include <QScreen>
#include <QWidget>

namespace {

void record(const QString& line)
{
    QFile file(qEnvironmentVariable("VANTREL_TEST_RECORD"));
    if (file.open(QIODevice::Append | QIODevice::Text)) {
        file.write(line.toUtf8() + '\n');
    }
}

QString rectText(const QRect& rect)
{
    return QStringLiteral("%1 %2 %3 %4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

// Sees every window that is shown, whatever shows it.
class ShowWatch : public QObject {
    Q_OBJECT

public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show && widget != nullptr && widget->isWindow()) {
            record(QStringLiteral("shown %1").arg(widget->windowTitle()));
        }
        return false;
    }
};

class RecordingRoot : public QWidget {
    Q_OBJECT

protected:
    void paintEvent(QPaintEvent*) override
    {
        QWidget* main = window();
        const bool visible = main != this && main->isVisible();
        record(QStringLiteral("frame visible=%1").arg(visible ? 1 : 0));
        if (!visible || m_closing) {
            return;
        }
        m_closing = true;
        record(QStringLiteral("title %1").arg(main->windowTitle()));
        record(QStringLiteral("services %1").arg(qApp->property("vantrelNativeServices").toStringList().join(u',')));
        record(QStringLiteral("outer %1").arg(rectText(main->frameGeometry())));
        record(QStringLiteral("work area %1").arg(rectText(main->screen()->availableGeometry())));
        // As a user would: after this frame, not inside it.
        QMetaObject::invokeMethod(main, &QWidget::close, Qt::QueuedConnection);
    }

private:
    bool m_closing = false;
};

} // namespace

extern "C" Q_DECL_EXPORT QWidget* vantrelAppCreate(int count, const char* const* arguments)
{
    static ShowWatch watch;
    qApp->installEventFilter(&watch);
    bool visible = false;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        visible = visible || window->isVisible();
    }
    record(QStringLiteral("entry visible=%1").arg(visible ? 1 : 0));
    record(QStringLiteral("args %1").arg(count));
    for (int i = 0; i < count; ++i) {
        record(QStringLiteral("arg %1").arg(QString::fromUtf8(arguments[i])));
    }
    if (qEnvironmentVariable("VANTREL_TEST_MODULE_MODE") == QLatin1String("no-root")) {
        return nullptr;
    }
    return new RecordingRoot;
}

extern "C" Q_DECL_EXPORT void vantrelAppRelease(QWidget* root)
{
    record(QStringLiteral("released"));
    delete root;
}

#include "test_app_module.moc"
