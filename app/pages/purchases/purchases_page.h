#pragma once

#include "features/purchases/purchase_data.h"

#include <QWidget>
#include <memory>
#include <optional>

namespace pos {

class ActionRunner;
class HeaderButton;
class ListDetailBody;
class PageStatusBar;
class ProviderContainer;
class PurchaseFilterNotifier;
class PurchaseListCard;
class PurchaseStatsRow;
class SelectedPurchaseNotifier;
template <class T>
class FetchNotifier;

// The purchase orders: the header with "Create Purchase", the four figures,
// the filterable list beside the order shown with its actions and bills,
// and the status bar. Works only while the till is online.
class PurchasesPage : public QWidget {
    Q_OBJECT
public:
    explicit PurchasesPage(ProviderContainer& container, QWidget* parent = nullptr);

private:
    void create();
    // Reads the list and its figures again, and the order's detail when given.
    void refreshData(const std::optional<QString>& purchaseId);
    void refresh();

    ProviderContainer& m_container;
    std::shared_ptr<PurchaseFilterNotifier> m_filter;
    std::shared_ptr<FetchNotifier<PurchaseData>> m_list;
    std::shared_ptr<SelectedPurchaseNotifier> m_selected;
    HeaderButton* m_create;
    ActionRunner* m_creating;
    PurchaseStatsRow* m_stats;
    PurchaseListCard* m_card;
    ListDetailBody* m_body;
    PageStatusBar* m_statusBar;
};

} // namespace pos
