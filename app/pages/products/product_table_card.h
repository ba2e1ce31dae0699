#pragma once

#include "features/catalog/catalog_search_index.h"
#include "features/catalog/list_filter.h"
#include "models/product.h"
#include "widgets/cards/app_card.h"
#include "widgets/list/list_filter_bar.h"
#include "widgets/seams/list_model.h"

#include <QList>
#include <functional>

class QLabel;
class QToolButton;

namespace pos {

class RecordTable;
template <class T>
class OptionPicker;

// One shown row of the products table: its number runs on across pages;
// its slot is its place on the page, which keys the row, so a new page
// fills the rows and their buttons in place.
struct ProductRow {
    int number = 0;
    Product product;
    int slot = 0;
};

// The filtered catalog without copying it: the shared catalog list and the
// positions that pass the filter; when not complete, the first of them, the
// whole list to follow. Rows are made only for the page shown.
struct ProductSelection {
    CatalogList catalog;
    QList<int> rows;
    bool complete = true;
};

// The products table: the toolbar, one page of the filtered catalog and
// the footer with the page size and the arrows. Page index and size are
// the card's own and go with it; the page shown is the index clamped to
// the pages there are, the index itself is kept.
class ProductTableCard : public AppCard {
    Q_OBJECT
public:
    struct Params {
        ListFilterBar::Params toolbar;
        bool canPrintLabels = false;
        std::function<void(const Product&)> onAddToBill;
        std::function<void(const Product&)> onPrintLabel;
        // The page shown needs more rows than an incomplete selection holds.
        std::function<void()> onNeedRows;
    };

    explicit ProductTableCard(Params params, QWidget* parent = nullptr);

    void setSelection(ProductSelection selection);
    void setCategories(const QStringList& categories);
    void setFilter(const ListFilter& filter);
    void setCanPrintLabels(bool can);

    ListFilterBar* toolbar() const { return m_toolbar; }
    RecordTable* table() const { return m_table; }
    int pageIndex() const { return m_pageIndex; }
    int pageSize() const { return m_pageSize; }
    // The rows up to the end of the page shown and one more, which tells
    // whether a next page exists.
    int rowsWanted() const { return (m_pageIndex + 1) * m_pageSize + 1; }
    const QList<ProductRow>& shownRows() const { return m_shown; }

    static constexpr int rowHeight = 76;

private:
    void showPage();
    void placeActions();
    QWidget* actionsFor(const Product& product);
    void fillActions(QWidget* box, const Product& product);
    // The shown product whose buttons these are.
    const Product* shownProduct(const QWidget* box) const;

    Params m_params;
    ProductSelection m_selection;
    QList<ProductRow> m_shown;
    int m_pageIndex = 0;
    int m_pageSize = 10;
    ListFilterBar* m_toolbar;
    ListModel<ProductRow, QString>* m_model;
    RecordTable* m_table;
    QLabel* m_footerText;
    OptionPicker<int>* m_sizePicker;
    QToolButton* m_previous;
    QLabel* m_pageNumber;
    QToolButton* m_next;
};

} // namespace pos
