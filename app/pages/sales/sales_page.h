#pragma once

#include "models/sales_stats.h"

#include <QSize>
#include <QWidget>
#include <memory>
#include <optional>

namespace pos {

class ActionRunner;
class ListDetailBody;
class PageHeaderCard;
class PageStatusBar;
class ProviderContainer;
class SalesFilterNotifier;
class SalesListCard;
class SalesStatsRow;
class SelectedOrderNotifier;
struct SalesData;
template <class T>
class FetchNotifier;

// The branch's order history from the server: totals, the searchable
// table and the chosen order, with the day close in the header.
class SalesPage : public QWidget {
    Q_OBJECT
public:
    explicit SalesPage(ProviderContainer& container, QWidget* parent = nullptr);

    // Side by side from this page size on, both limits inclusive.
    static constexpr QSize wideFrom{1100, 720};

private:
    void refresh();
    void closeDay();

    ProviderContainer& m_container;
    std::shared_ptr<SalesFilterNotifier> m_filter;
    std::shared_ptr<FetchNotifier<SalesData>> m_list;
    std::shared_ptr<SelectedOrderNotifier> m_selected;
    PageHeaderCard* m_header;
    SalesStatsRow* m_stats;
    SalesListCard* m_card;
    ListDetailBody* m_body;
    PageStatusBar* m_statusBar;
    ActionRunner* m_closing;
    std::optional<SalesStats> m_statsShown;
    // The header's counts: pending uploads, and returns kept for the office.
    qint64 m_pendingShown = 0;
    qint64 m_waitingShown = 0;
};

} // namespace pos
