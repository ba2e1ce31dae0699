#pragma once

#include "features/sales_orders/sales_order_detail.h"
#include "features/sales_orders/sales_order_list.h"

#include <QPointer>
#include <QSize>
#include <QWidget>
#include <memory>
#include <optional>

namespace pos {

class ActionRunner;
class BackOfficeFrame;
class BackOfficeList;
class FilterChips;
class HeaderButton;
class PageStatusBar;
class ProviderContainer;
class SalesOrderFilterNotifier;
class SelectedSalesOrderNotifier;
struct BackOfficeRow;
template <class T>
class FetchNotifier;
template <class T, class Key>
class ListModel;

// Business customers' quotations and sales orders: the list by tab and
// search beside the order shown, its steps, new orders and handovers.
class SalesOrdersPage : public QWidget {
    Q_OBJECT
public:
    explicit SalesOrdersPage(ProviderContainer& container, QWidget* parent = nullptr);
    ~SalesOrdersPage() override;

    static constexpr QSize wideFrom{1100, 640};

    // The order the detail shows now.
    std::optional<QString> shownId() const { return m_shownId; }

private:
    void refresh();
    void showOrder(const std::optional<QString>& id);
    QList<QWidget*> actionButtons(const SalesOrderDetail& order);
    void create();
    void step(const SalesOrderDetail& order, const QString& action);
    void handOver(const SalesOrderDetail& order);
    // Reads the list and that order again.
    void changed(const QString& id);

    ProviderContainer& m_container;
    std::shared_ptr<SalesOrderFilterNotifier> m_filter;
    std::shared_ptr<SelectedSalesOrderNotifier> m_selected;
    std::shared_ptr<FetchNotifier<SalesOrderList>> m_list;
    ListModel<BackOfficeRow, QString>* m_model;
    HeaderButton* m_create;
    FilterChips* m_chips;
    BackOfficeList* m_listCard;
    BackOfficeFrame* m_frame;
    PageStatusBar* m_statusBar;
    ActionRunner* m_actions;
    QList<SalesOrderRow> m_rows;
    // Holds the watch of the shown order's detail; replaced with the id.
    QPointer<QObject> m_detailHold;
    std::optional<QString> m_shownId;
};

} // namespace pos
