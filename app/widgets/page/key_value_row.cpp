#include "widgets/page/key_value_row.h"

#include "theme/app_colors.h"
#include "theme/text_style.h"

#include <QHBoxLayout>
#include <QLabel>

namespace pos {

KeyValueRow::KeyValueRow(const QString& label, const QString& value, bool strong, QWidget* parent) :
    QWidget(parent), m_label(new QLabel(label)), m_value(new QLabel(value))
{
    setObjectName(QStringLiteral("keyValueRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(12);
    m_label->setObjectName(QStringLiteral("keyValueLabel"));
    m_value->setObjectName(QStringLiteral("keyValueValue"));
    AppTextStyles::muted().withSize(13).applyTo(m_label);
    TextStyle{AppColors::text(), 13, strong ? 600 : 400}.applyTo(m_value);
    // The value is often a server's or a person's text: shown as typed.
    m_label->setTextFormat(Qt::PlainText);
    m_value->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    m_value->setWordWrap(true);
    m_value->setAlignment(Qt::AlignRight | Qt::AlignTop);
    m_value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Two equal halves whatever the texts: the label always keeps its half.
    for (QLabel* part : {m_label, m_value}) {
        QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        part->setSizePolicy(policy);
        row->addWidget(part, 1, Qt::AlignTop);
    }
}

void KeyValueRow::setValue(const QString& value) { m_value->setText(value); }

} // namespace pos
