#include "theme/plain_text_labels.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>

namespace pos {

namespace {

// Sets plain text on each label as it is polished (before it is first
// shown), unless the label chose a format itself.
class PlainTextLabelFilter final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish) {
            if (auto* label = qobject_cast<QLabel*>(watched); label && label->textFormat() == Qt::AutoText) {
                label->setTextFormat(Qt::PlainText);
            }
        }
        return false;
    }
};

} // namespace

void showLabelsAsPlainText(QApplication& app)
{
    static const char* const installed = "posPlainTextLabels";
    if (app.findChild<PlainTextLabelFilter*>(QString::fromLatin1(installed), Qt::FindDirectChildrenOnly)) {
        return;
    }
    auto* filter = new PlainTextLabelFilter(&app);
    filter->setObjectName(QString::fromLatin1(installed));
    app.installEventFilter(filter);
}

} // namespace pos

#include "plain_text_labels.moc"
