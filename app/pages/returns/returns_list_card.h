#pragma once

#include "models/purchase_return_row.h"
#include "models/return_counts.h"
#include "models/returns_tab.h"
#include "models/till_return.h"
#include "widgets/cards/app_card.h"
#include "widgets/seams/list_model.h"

#include <QList>
#include <functional>
#include <optional>

class QBoxLayout;
class QStackedWidget;

namespace pos {

class RecordTable;
class SearchField;
template <class T>
class OptionPicker;

// A till return at its place in the list.
struct TillReturnListRow {
    int position = 0;
    TillReturn item;

    friend bool operator==(const TillReturnListRow&, const TillReturnListRow&) = default;
};

// A purchase return at its place in the list.
struct PurchaseReturnListRow {
    int position = 0;
    PurchaseReturnRow item;

    friend bool operator==(const PurchaseReturnListRow&, const PurchaseReturnListRow&) = default;
};

// The kind tabs, the search and period, and the table of the shown kind.
// Shows what it is given and reports taps, text and choices.
class ReturnsListCard : public AppCard {
    Q_OBJECT
public:
    struct Params {
        std::function<void(ReturnsTab)> onTab;
        std::function<void(const QString&)> onSearch; // every change of the text
        std::function<void(const QString&)> onPeriod;
        std::function<void(const QString&)> onRow; // the row's id
    };
    struct Content {
        ReturnsTab tab = ReturnsTab::salesReturn;
        QList<ReturnsTab> offered;
        QList<TillReturn> tillRows;
        QList<PurchaseReturnRow> purchaseRows;
        std::optional<QString> chosenId;
        QString period;
        ReturnCounts counts;
        QString emptyText;
    };

    explicit ReturnsListCard(Params params, QWidget* parent = nullptr);

    void setContent(const Content& content);

    RecordTable* tillTable() const { return m_tillTable; }
    RecordTable* purchaseTable() const { return m_purchaseTable; }
    // The table of the shown kind.
    RecordTable* shownTable() const;
    SearchField* search() const { return m_search; }

    // The period picker stands beside the search box from this row width.
    static constexpr int pickerBesideFrom = 560;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Params m_params;
    QWidget* m_tabs;
    QList<QWidget*> m_tabButtons;
    SearchField* m_search;
    OptionPicker<QString>* m_period;
    QBoxLayout* m_searchRow;
    QStackedWidget* m_tables;
    ListModel<TillReturnListRow, QString>* m_tillModel;
    ListModel<PurchaseReturnListRow, QString>* m_purchaseModel;
    RecordTable* m_tillTable;
    RecordTable* m_purchaseTable;
};

} // namespace pos
