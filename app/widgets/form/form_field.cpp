/*
 * Stacks a label, a control, a hint and an error line in one column, and can place a prefix inside
 * a line edit. setError drives the lower part: it hands the message to the error line and shows
 * the hint only when there is none. The prefix is a child label of the edit, and an event filter
 * owned by that label keeps it and the edit's text margin in step.
 */
#include "widgets/form/form_field.h"

#include "theme/app_colors.h"
#include "theme/text_style.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/form/form_error.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace pos {

FieldDecoration labelled(const QString& label, const QString& hint, const QString& prefix)
{
    return FieldDecoration{label, hint, prefix};
}

namespace {

// Keeps the prefix at the edit's left, centred on its height, as it resizes.
class PrefixPlacer : public QObject {
    Q_OBJECT
public:
    // The label is the parent, so deleting the label also removes this filter from the edit.
    PrefixPlacer(QLineEdit* edit, QLabel* label) : QObject(label), m_edit(edit), m_label(label)
    {
        edit->installEventFilter(this);
    }

    void place()
    {
        // The label must take its new size first, as the margin is built from its width: a 12
        // pixel label starts at 10 and gives a text margin of 16.
        m_label->adjustSize();
        m_label->setGeometry(10, 0, m_label->width(), m_edit->height());
        m_edit->setTextMargins(m_label->width() + 4, 0, 0, 0);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_edit && event->type() == QEvent::Resize) {
            place();
        }
        // The event is only observed; the edit still handles its own resize.
        return false;
    }

private:
    QLineEdit* m_edit;
    QLabel* m_label;
};

} // namespace

void setFieldPrefix(QLineEdit* edit, const QString& prefix)
{
    // Found by name, so a second call changes the existing prefix instead of adding another.
    auto* label = edit->findChild<QLabel*>(QStringLiteral("fieldPrefix"), Qt::FindDirectChildrenOnly);
    if (prefix.isEmpty()) {
        delete label;
        edit->setTextMargins(0, 0, 0, 0);
        return;
    }
    if (!label) {
        label = new QLabel(edit);
        label->setObjectName(QStringLiteral("fieldPrefix"));
        // Presses go to the edit, so a click on the prefix still puts the cursor in.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
        new PrefixPlacer(edit, label);
    }
    label->setText(prefix);
    // pixelSize() is -1 for a font set in points; 14 is used then.
    const int size = edit->font().pixelSize() > 0 ? edit->font().pixelSize() : 14;
    AppTextStyles::muted().withSize(size).applyTo(label);
    // New text or style changes the label's width without resizing the edit, so the filter alone
    // would not place it again.
    for (auto* placer : label->findChildren<QObject*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (auto* p = dynamic_cast<PrefixPlacer*>(placer)) {
            p->place();
        }
    }
    // A child added to a parent already on screen stays hidden until it is shown.
    label->show();
}

FormField::FormField(const FieldDecoration& decoration, QWidget* control, QWidget* parent) :
    QWidget(parent),
    m_hint(decoration.hint),
    m_control(control),
    m_hintLabel(new QLabel(decoration.hint, this)),
    m_error(new FormError(QStringLiteral("formFieldError"), this))
{
    setObjectName(QStringLiteral("formField"));
    auto* column = bareColumn(this, 6);
    auto* label = new QLabel(labelText(decoration), this);
    label->setObjectName(QStringLiteral("formFieldLabel"));
    label->setTextFormat(decoration.required ? Qt::RichText : Qt::PlainText);
    AppTextStyles::label().applyTo(label);
    label->setBuddy(control);
    label->setVisible(!decoration.label.isEmpty());
    column->addWidget(label);
    control->setParent(this);
    column->addWidget(control);
    if (auto* edit = qobject_cast<QLineEdit*>(control); edit && !decoration.prefix.isEmpty()) {
        // Applies the style sheet now, so the prefix reads the edit's final font size.
        edit->ensurePolished();
        setFieldPrefix(edit, decoration.prefix);
    }
    m_hintLabel->setObjectName(QStringLiteral("formFieldHint"));
    m_hintLabel->setWordWrap(true);
    AppTextStyles::caption().applyTo(m_hintLabel);
    column->addWidget(m_hintLabel);
    m_error->setGap(0);
    column->addWidget(m_error);
    // Sets the first visibility of hint and error, once both exist.
    setError(std::nullopt);
}

QString FormField::labelText(const FieldDecoration& decoration)
{
    if (!decoration.required) {
        return decoration.label;
    }
    // Required labels are rich text, so the caller's label is escaped to keep a "<" or "&" in it
    // literal.
    return decoration.label.toHtmlEscaped()
        + QStringLiteral("<span style=\"color:%1\"> *</span>").arg(AppColors::css(AppColors::negative()));
}

bool FormField::showsHint(const QString& hint, const std::optional<QString>& error)
{
    // An empty error counts as none, just as the error line treats it.
    return !hint.isEmpty() && !(error && !error->isEmpty());
}

void FormField::setError(const std::optional<QString>& error)
{
    m_error->setMessage(error);
    m_hintLabel->setVisible(showsHint(m_hint, error));
}

std::optional<QString> FormField::error() const { return m_error->message(); }

} // namespace pos

#include "form_field.moc"
