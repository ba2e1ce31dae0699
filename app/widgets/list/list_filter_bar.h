#pragma once

#include "features/catalog/list_filter.h"

#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

namespace pos {

class ClearFiltersButton;
class FilterBox;
class FlowLayout;
class SearchField;

// The search box over a category box, a stock-status box and "Clear
// Filters" of the catalog pages. The page keeps the filter: the bar reports
// each edit and choice and follows the filter the page sets back. The
// search box starts empty and takes the kept query over only when it next
// changes (after "Clear Filters", say).
class ListFilterBar : public QWidget {
    Q_OBJECT
public:
    struct Params {
        QString searchHint;
        QString categoryHint = QStringLiteral("All Categories");
        QString statusHint;
        // The two boxes and the button share one line from this width.
        int oneLineFrom = 640;
        int buttonWidth = 130;
        QStringList categories;
        ListFilter filter;
        std::function<void(const QString&)> onQuery;
        std::function<void(const std::optional<QString>&)> onCategory;
        std::function<void(std::optional<StockStatus>)> onStatus;
        std::function<void()> onClear;
    };

    explicit ListFilterBar(Params params, QWidget* parent = nullptr);

    void setCategories(const QStringList& categories);
    void setFilter(const ListFilter& filter);

    SearchField* search() const { return m_search; }

    struct Widths {
        int box = 0;
        int button = 0;
        friend bool operator==(const Widths&, const Widths&) = default;
    };
    // One line: each box (width - button - 24) / 2; else each of the three
    // (width - 12) / 2, two to a line.
    static Widths widths(int width, int oneLineFrom, int buttonWidth);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitWidths();

    Params m_params;
    QString m_followedQuery;
    SearchField* m_search;
    QWidget* m_row;
    FilterBox* m_category;
    FilterBox* m_status;
    ClearFiltersButton* m_clear;
};

} // namespace pos
