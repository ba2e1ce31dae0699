/*
 * A toggle button with a numbered list under it that exists only while unfolded. The constructor,
 * a click and setDirect() each set a field and then call present(), which alone builds and removes
 * the list. What is on screen therefore follows m_expanded and m_direct, and new state should go
 * the same way.
 */
#include "pages/settings/blank_labels_help.h"

#include "pages/settings/label_panel_rules.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/text_style.h"

#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace pos {

BlankLabelsHelp::BlankLabelsHelp(bool direct, QWidget* parent) :
    QWidget(parent), m_direct(direct), m_toggle(new QToolButton(this)), m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("labelBlankHelp"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(8);
    m_toggle->setObjectName(QStringLiteral("labelBlankHelpToggle"));
    m_toggle->setProperty("role", "textButton");
    m_toggle->setText(QStringLiteral("Labels come out blank?"));
    m_toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toggle->setLayoutDirection(Qt::RightToLeft); // the fold arrow after the words
    m_toggle->setFocusPolicy(Qt::StrongFocus);
    m_column->addWidget(m_toggle, 0, Qt::AlignLeft);
    connect(m_toggle, &QToolButton::clicked, this, [this] {
        m_expanded = !m_expanded;
        present();
    });
    // m_expanded is still false here, so this only sets the arrow; the list is first built on a
    // click.
    present();
}

void BlankLabelsHelp::setDirect(bool direct)
{
    // An unchanged value does not rebuild the list.
    if (direct != m_direct) {
        m_direct = direct;
        present();
    }
}

void BlankLabelsHelp::present()
{
    m_toggle->setIcon(tintedIcon(appIcon(m_expanded ? AppIcon::chevronUp : AppIcon::chevronDown), AppColors::defaultBlue(), 18));
    // Deleting the widget takes its grid and labels with it and removes it from the column. The
    // pointer must be cleared because the folded case returns early, and the next call would
    // otherwise delete it again.
    delete m_points;
    m_points = nullptr;
    if (!m_expanded) {
        return;
    }
    m_points = new QWidget(this);
    m_points->setObjectName(QStringLiteral("labelBlankPoints"));
    auto* grid = new QGridLayout(m_points);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(6);
    grid->setColumnMinimumWidth(0, 22);
    // The text column takes all the spare width, so wrapped lines stay aligned beside the number
    // and not under it.
    grid->setColumnStretch(1, 1);
    const QStringList points = blankLabelsPoints(m_direct);
    for (int i = 0; i < points.size(); ++i) {
        auto* number = new QLabel(QString::number(i + 1) + QLatin1Char('.'), m_points);
        auto* text = new QLabel(points[i], m_points);
        text->setObjectName(QStringLiteral("labelBlankPoint"));
        text->setWordWrap(true);
        for (QLabel* l : {number, text}) {
            AppTextStyles::muted().withSize(13).applyTo(l);
        }
        grid->addWidget(number, i, 0, Qt::AlignTop);
        grid->addWidget(text, i, 1);
    }
    m_column->addWidget(m_points);
}

} // namespace pos
