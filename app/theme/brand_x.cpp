/*
 * Stores brand colours as a dynamic property on a window or the application and lets widgets look
 * them up through their parents. attach() writes the property, then sends a change event to the
 * widgets below, and a BrandFollower filtering a widget's events answers by looking the colours up
 * again and passing them to its callback.
 */
#include "theme/brand_x.h"

#include <QApplication>
#include <QVariant>
#include <QWidget>

namespace pos {

namespace {

constexpr char kProperty[] = "vantrelBrandColors";

// A child of the widget it watches, so it is destroyed with it and the plain m_widget pointer
// needs no guard.
class BrandFollower : public QObject {
    Q_OBJECT
public:
    BrandFollower(QWidget* widget, std::function<void(const BrandColors&)> onBrand) :
        QObject(widget), m_widget(widget), m_onBrand(std::move(onBrand))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_widget) {
            const auto type = event->type();
            if (type == QEvent::Polish || type == QEvent::ParentChange || type == BrandX::changeEventType()) {
                m_onBrand(BrandX::brand(m_widget));
            }
        }
        // Returning false lets the widget handle the event too; the callback has already run by
        // then.
        return false;
    }

private:
    QWidget* m_widget;
    std::function<void(const BrandColors&)> m_onBrand;
};

// Qt doesn't pass such an event down to children, so each descendant is sent its own. Delivery is
// immediate: the callbacks have run when this returns.
void notifyUnder(QWidget* root)
{
    QEvent event(BrandX::changeEventType());
    QCoreApplication::sendEvent(root, &event);
    for (QWidget* child : root->findChildren<QWidget*>()) {
        QEvent each(BrandX::changeEventType());
        QCoreApplication::sendEvent(child, &each);
    }
}

} // namespace

BrandColors BrandX::brand(const QWidget* widget)
{
    // parentWidget() also leads out of a dialog to its owner, so a dialog takes its owner's
    // colours. A null widget goes straight to the application.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto colors = attached(w)) {
            return *colors;
        }
    }
    if (auto colors = attached(QCoreApplication::instance())) {
        return *colors;
    }
    return BrandColors::defaults();
}

void BrandX::attach(QObject* holder, const BrandColors& colors)
{
    // Must be set before notifying, as followers read it back during the event.
    holder->setProperty(kProperty, QVariant::fromValue(colors));
    if (auto* widget = qobject_cast<QWidget*>(holder)) {
        notifyUnder(widget);
    } else if (holder == QCoreApplication::instance() && qobject_cast<QApplication*>(holder)) {
        // The list includes dialogs that have a parent, which are also reached through that
        // parent, so a callback can run twice for one change and must tolerate it.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            notifyUnder(top);
        }
    }
}

std::optional<BrandColors> BrandX::attached(const QObject* holder)
{
    if (!holder) {
        return std::nullopt;
    }
    const QVariant value = holder->property(kProperty);
    if (!value.isValid() || !value.canConvert<BrandColors>()) {
        return std::nullopt;
    }
    return value.value<BrandColors>();
}

QEvent::Type BrandX::changeEventType()
{
    // registerEventType() hands out a new number on each call, so the first is kept for senders
    // and followers to agree on.
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

void followBrand(QWidget* widget, std::function<void(const BrandColors&)> onBrand)
{
    auto* follower = new BrandFollower(widget, std::move(onBrand));
    Q_UNUSED(follower);
}

} // namespace pos

#include "brand_x.moc"
