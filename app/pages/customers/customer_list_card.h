#pragma once

#include "features/customers/customer_list.h"
#include "widgets/cards/app_card.h"

#include <QList>
#include <array>
#include <functional>
#include <optional>

class QAbstractButton;
class QBoxLayout;

namespace pos {

class CustomerTable;
class HeaderButton;
class SearchField;

// The searchable customers table with its segment tabs. Shows what it is
// given and reports the search text, tab taps and row taps.
class CustomerListCard : public AppCard {
    Q_OBJECT
public:
    struct Params {
        std::function<void(std::optional<CustomerType>)> onTab;
        std::function<void(const QString&)> onSearch; // every change of the text
        std::function<void(const Customer&)> onTap;
    };

    explicit CustomerListCard(Params params, QWidget* parent = nullptr);

    // The customers, the four counts, the tab and the text shown while
    // nothing is listed.
    void setContent(const QList<Customer>& customers, const std::array<qint64, 4>& counts, std::optional<CustomerType> tab,
        const QString& message);

    CustomerTable* table() const { return m_table; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange();

    Params m_params;
    SearchField* m_search;
    HeaderButton* m_add;
    QBoxLayout* m_searchRow;
    QWidget* m_tabsRow;
    CustomerTable* m_table;
};

} // namespace pos
