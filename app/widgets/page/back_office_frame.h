#pragma once

#include "widgets/page/wide_or_stacked.h"

namespace pos {

// The back-office list page: the header card on top, the filters over the
// list on the left and the selected record's card on the right, or all of
// it stacked and scrolling when the window is small. The page owns the
// data, the selection and the filters; it swaps the detail on selection.
class BackOfficeFrame : public WideOrStacked {
    Q_OBJECT
public:
    struct Parts {
        QWidget* header = nullptr;
        QWidget* filters = nullptr; // optional: search field, filter chips
        QWidget* list = nullptr; // the list card
        QWidget* detail = nullptr; // optional: the DetailCard of the selected row
        // Where a page's design asks for other proportions.
        int listFlex = 58;
        int detailFlex = 42;
        int listStackedHeight = 560;
        int detailStackedHeight = 640;
        QSize wideFrom{1000, 600};
    };

    explicit BackOfficeFrame(const Parts& parts, QWidget* parent = nullptr);

    void setDetail(QWidget* detail) { setSecond(detail); }
    QWidget* detail() const { return second(); }

private:
    static QWidget* listColumn(QWidget* filters, QWidget* list);
};

} // namespace pos
