#include "widgets/page/detail_card.h"

#include "theme/text_style.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/flow_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace pos {

DetailCard::DetailCard(const Params& params, QWidget* parent) :
    AppCard(nullptr, {16, 16, 16, 16}, AppColors::card(), AppColors::border(), parent), m_scroll(new QScrollArea)
{
    setObjectName(QStringLiteral("detailCard"));
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("detailCardBody"));
    auto* column = bareColumn(body, 0);

    auto* title = new QLabel(params.title);
    title->setObjectName(QStringLiteral("detailCardTitle"));
    title->setWordWrap(true);
    TextStyle{AppColors::text(), 16, 600}.applyTo(title);
    if (params.titleAside) {
        auto* heading = new QHBoxLayout;
        heading->setSpacing(10);
        heading->addWidget(title, 1);
        heading->addWidget(params.titleAside, 0, Qt::AlignVCenter);
        column->addLayout(heading);
    } else {
        column->addWidget(title);
    }
    if (!params.actions.isEmpty()) {
        auto* actions = new QWidget;
        actions->setObjectName(QStringLiteral("detailCardActions"));
        auto* flow = new FlowLayout(8, 8, actions);
        flow->setContentsMargins(0, 0, 0, 0);
        for (QWidget* action : params.actions) {
            flow->addWidget(action);
        }
        column->addSpacing(10);
        column->addWidget(actions);
    }
    column->addSpacing(12);
    for (QWidget* child : params.children) {
        column->addWidget(child);
    }
    column->addStretch(1);

    m_scroll->setObjectName(QStringLiteral("detailCardScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    // Never wider than the card: a line that cannot shrink (a table) runs
    // out at its own right edge instead of pushing every right-aligned
    // value and pill of the card out of sight.
    body->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_scroll->setWidget(body);
    body->setAutoFillBackground(false); // setWidget turned it on: the card shows through
    setChild(m_scroll);
}

} // namespace pos
