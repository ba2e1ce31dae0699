/*
 * Maps the parts of a back-office page onto the two panes of WideOrStacked, which does the
 * arranging; the filters and the list are first joined into one column that serves as the first
 * pane.
 */
#include "widgets/page/back_office_frame.h"

#include "widgets/controls/bare_layout.h"

#include <QVBoxLayout>

namespace pos {

// Static because it runs while the base class is being initialised, before this object's own part
// exists.
QWidget* BackOfficeFrame::listColumn(QWidget* filters, QWidget* list)
{
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("backOfficeListColumn"));
    auto* layout = bareColumn(column, 16);
    if (filters) {
        layout->addWidget(filters);
    }
    // The list takes all spare height; the filters keep theirs.
    layout->addWidget(list, 1);
    return column;
}

BackOfficeFrame::BackOfficeFrame(const Parts& parts, QWidget* parent) :
    WideOrStacked(Params{.top = parts.header,
                      .first = listColumn(parts.filters, parts.list),
                      .second = parts.detail,
                      .firstFlex = parts.listFlex,
                      .secondFlex = parts.detailFlex,
                      .firstStackedHeight = parts.listStackedHeight,
                      .secondStackedHeight = parts.detailStackedHeight,
                      .wideFrom = parts.wideFrom},
        parent)
{
    setObjectName(QStringLiteral("backOfficeFrame"));
}

} // namespace pos
