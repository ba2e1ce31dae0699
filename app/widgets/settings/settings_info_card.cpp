#include "widgets/settings/settings_info_card.h"

#include "widgets/controls/bare_layout.h"
#include "widgets/settings/section_header.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace pos {

SettingsInfoCard::SettingsInfoCard(SettingScope scope, QWidget* child, QWidget* parent) :
    AppCard(nullptr, {24, 24, 24, 24}, AppColors::card(), AppColors::border(), parent)
{
    setObjectName(QStringLiteral("settingsInfoCard"));
    auto* body = new QWidget;
    auto* column = bareColumn(body, 16);
    column->addWidget(new SectionHeader(QStringLiteral("About this terminal"),
        QStringLiteral("Version and pairing details. Useful when contacting support."), scope, body));
    auto* scroll = new QScrollArea(body);
    scroll->setObjectName(QStringLiteral("settingsInfoCardScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The card shows through: fields sit on white, not on the page colour.
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(child);
    child->setAutoFillBackground(false); // setWidget turned it on: the card shows through
    column->addWidget(scroll, 1);
    setChild(body);
}

} // namespace pos
