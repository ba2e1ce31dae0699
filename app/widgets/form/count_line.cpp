/*
 * Builds the label, the box and the row of a counted line, all without a parent until the row
 * joins a widget's layout.
 */
#include "widgets/form/count_line.h"

#include "theme/text_style.h"
#include "widgets/form/form_field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace pos {

QLabel* countLineName(const QString& name, const QString& note)
{
    auto* label = new QLabel(name + QLatin1Char('\n') + note);
    // Plain text shows a name containing "<" as written and keeps the line break before the note.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    AppTextStyles::body().withSize(14).applyTo(label);
    return label;
}

QLineEdit* countBox(const QString& objectName, const QString& text)
{
    auto* box = new QLineEdit(text);
    box->setObjectName(objectName);
    box->setFixedWidth(90);
    box->setAlignment(Qt::AlignCenter);
    // Only a hint to on-screen keyboards; it does not filter what is typed.
    box->setInputMethodHints(Qt::ImhDigitsOnly);
    return box;
}

QHBoxLayout* countLineRow(QLabel* name, QLineEdit* box)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(name, 1);
    row->addWidget(new FormField(labelled(QStringLiteral("Qty")), box));
    return row;
}

} // namespace pos
