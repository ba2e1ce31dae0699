#pragma once

#include "models/sales_order.h"
#include "widgets/cards/app_card.h"
#include "widgets/seams/list_model.h"

#include <QList>
#include <functional>
#include <optional>

class QBoxLayout;

namespace pos {

class RecordTable;
class SearchField;
template <class T>
class OptionPicker;

// One row of the sales table: the order at its place in the list.
struct SalesListRow {
    int position = 0;
    SalesOrder order;

    friend bool operator==(const SalesListRow&, const SalesListRow&) = default;
};

// The order table with its search, period and status pickers. Shows what
// it is given and reports the search text, choices and row taps.
class SalesListCard : public AppCard {
    Q_OBJECT
public:
    struct Params {
        std::function<void(const QString&)> onSearch; // every change of the text
        std::function<void(const QString&)> onPeriod;
        std::function<void(const std::optional<QString>&)> onStatus;
        std::function<void(const QString&)> onTap; // the order's id
    };

    explicit SalesListCard(Params params, QWidget* parent = nullptr);

    void setContent(const QList<SalesOrder>& orders, const std::optional<QString>& shownId, const QString& period,
        const std::optional<QString>& status, const QString& emptyText);

    RecordTable* table() const { return m_table; }
    ListModel<SalesListRow, QString>* rows() const { return m_model; }

    // The toolbar stands in one row from this width.
    static constexpr int oneRowFrom = 760;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Params m_params;
    SearchField* m_search;
    OptionPicker<QString>* m_period;
    OptionPicker<std::optional<QString>>* m_status;
    QBoxLayout* m_toolbar;
    ListModel<SalesListRow, QString>* m_model;
    RecordTable* m_table;
};

} // namespace pos
