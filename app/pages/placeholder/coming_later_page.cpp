/*
 * Builds a fixed page with a centred title and notice; it reacts to nothing, and the title is kept
 * for callers to read.
 */
#include "pages/placeholder/coming_later_page.h"

#include "theme/text_style.h"

#include <QLabel>
#include <QVBoxLayout>

namespace pos {

ComingLaterPage::ComingLaterPage(const QString& title, QWidget* parent) : QWidget(parent), m_title(title)
{
    setObjectName(QStringLiteral("comingLaterPage"));
    setProperty("role", "page");
    // A QWidget subclass needs this to have a style sheet's background painted.
    setAttribute(Qt::WA_StyledBackground);

    auto* heading = new QLabel(title);
    heading->setObjectName(QStringLiteral("comingLaterTitle"));
    heading->setAlignment(Qt::AlignCenter);
    AppTextStyles::cardTitle().withSize(22).applyTo(heading);
    auto* line = new QLabel(QStringLiteral("This page is not available yet."));
    line->setObjectName(QStringLiteral("comingLaterText"));
    line->setAlignment(Qt::AlignCenter);
    line->setWordWrap(true);
    AppTextStyles::muted().withSize(14).applyTo(line);

    auto* layout = new QVBoxLayout(this);
    // With the equal stretch at the end, this holds the two lines at mid-height.
    layout->addStretch();
    layout->addWidget(heading);
    layout->addSpacing(6);
    layout->addWidget(line);
    layout->addStretch();
}

} // namespace pos
