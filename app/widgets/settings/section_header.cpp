/*
 * Builds the head of a settings section: the title and its scope chip share a flow layout, with
 * the subtitle on its own line below.
 */
#include "widgets/settings/section_header.h"

#include "theme/app_colors.h"
#include "theme/text_style.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/flow_layout.h"
#include "widgets/settings/scope_chip.h"

#include <QLabel>
#include <QVBoxLayout>

namespace pos {

SectionHeader::SectionHeader(const QString& title, const QString& subtitle, SettingScope scope, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("sectionHeader"));
    auto* column = bareColumn(this, 6);
    // A widget of its own carries the flow layout, so title and chip form a single entry of the
    // column.
    auto* top = new QWidget(this);
    auto* flow = new FlowLayout(12, 8, top);
    flow->setContentsMargins(0, 0, 0, 0);
    auto* heading = new QLabel(title, top);
    heading->setObjectName(QStringLiteral("sectionHeaderTitle"));
    TextStyle titleStyle = AppTextStyles::cardTitle().withSize(24);
    titleStyle.weight = 700;
    titleStyle.applyTo(heading);
    flow->addWidget(heading);
    flow->addWidget(new ScopeChip(scope, top));
    column->addWidget(top);
    auto* sub = new QLabel(subtitle, this);
    sub->setObjectName(QStringLiteral("sectionHeaderSubtitle"));
    sub->setWordWrap(true);
    AppTextStyles::muted().withSize(14).applyTo(sub);
    // A hidden widget takes no room in a box layout, so an empty subtitle leaves no gap under the
    // title.
    sub->setVisible(!subtitle.isEmpty());
    column->addWidget(sub);
}

} // namespace pos
