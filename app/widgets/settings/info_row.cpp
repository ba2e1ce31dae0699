/*
 * Builds one label and value line with a rule beneath it, and keeps the value's label so that the
 * text can be changed later. The texts wrap and share the width by fixed proportions, whatever
 * their length.
 */
#include "widgets/settings/info_row.h"

#include "theme/app_colors.h"
#include "theme/text_style.h"
#include "widgets/controls/bare_layout.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace pos {

InfoRow::InfoRow(const QString& label, const QString& value, QWidget* parent) : QWidget(parent), m_value(new QLabel(value, this))
{
    setObjectName(QStringLiteral("infoRow"));
    auto* column = bareColumn(this, 0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 10, 0, 10);
    row->setSpacing(12);
    auto* name = new QLabel(label, this);
    name->setObjectName(QStringLiteral("infoRowLabel"));
    name->setWordWrap(true);
    AppTextStyles::muted().withSize(14).applyTo(name);
    m_value->setObjectName(QStringLiteral("infoRowValue"));
    m_value->setWordWrap(true);
    m_value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_value->setTextFormat(Qt::PlainText); // a branch name or a server's message, as it came
    // A local copy, so the heavier weight stays with this label.
    TextStyle strong = AppTextStyles::bodyStrong().withSize(14);
    strong.weight = 600;
    strong.applyTo(m_value);
    // Ignored drops the width hints of both labels, so only the stretch factors 4 and 6 divide the
    // row. With 412 px, 12 go to the spacing, 160 to the name and 240 to the value.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(name, 4);
    row->addWidget(m_value, 6);
    column->addLayout(row);
    auto* rule = new QFrame(this);
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: %1;").arg(AppColors::css(AppColors::border())));
    column->addWidget(rule);
}

// The label holds the only copy of the value, and value() reads it back from there.
void InfoRow::setValue(const QString& value) { m_value->setText(value); }

QString InfoRow::value() const { return m_value->text(); }

} // namespace pos
