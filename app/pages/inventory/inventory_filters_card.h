#pragma once

#include "features/catalog/list_filter.h"
#include "widgets/cards/app_card.h"

#include <QStringList>
#include <functional>
#include <optional>

class QLabel;

namespace pos {

class FilterBox;
struct BrandColors;

// The inventory filter's category and status, "Clear All", and whether
// the table shows everything. The same filter as the table's boxes.
class InventoryFiltersCard : public AppCard {
    Q_OBJECT
public:
    struct Params {
        QStringList categories;
        ListFilter filter;
        std::function<void(const std::optional<QString>&)> onCategory;
        std::function<void(std::optional<StockStatus>)> onStatus;
        std::function<void()> onClear;
    };

    explicit InventoryFiltersCard(Params params, QWidget* parent = nullptr);

    void setCategories(const QStringList& categories);
    void setFilter(const ListFilter& filter);

    static QString noteFor(const ListFilter& filter);

private:
    void paintNote(const BrandColors& brand);

    Params m_params;
    FilterBox* m_category;
    FilterBox* m_status;
    QLabel* m_note;
};

} // namespace pos
