#pragma once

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

// One shown row of the products table: its number runs on across pages.
struct ProductRow {
    int number = 0;
    Product product;
};

// The filtered catalog without copying it: the catalog and the positions
// that pass the filter.
struct ProductSelection {
    QList<Product> catalog;
    QList<int> rows;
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
    const QList<ProductRow>& shownRows() const { return m_shown; }

    static constexpr int rowHeight = 76;

private:
    void showPage();
    void placeActions();
    QWidget* actionsFor(const Product& product);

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
