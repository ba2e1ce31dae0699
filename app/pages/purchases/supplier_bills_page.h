#pragma once

#include "utils/json.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QStackedLayout;

namespace pos {

class ActionRunner;
class BackOfficeFrame;
class BackOfficeList;
class FilterChips;
class ProviderContainer;
class SearchField;
struct BackOfficeRow;
template <class T, class Key>
class ListModel;

// What the shop owes its suppliers for each delivery and what it has paid
// them: the bills with their state (one bill is paid from here) and the
// payments made with the bills each settled. Works only while online.
class SupplierBillsPage : public QWidget {
    Q_OBJECT
public:
    explicit SupplierBillsPage(ProviderContainer& container, QWidget* parent = nullptr);
    ~SupplierBillsPage() override;

    bool onPayments() const { return m_payments; }

private:
    void setTab(bool payments);
    void setStatus(const std::optional<QString>& status);
    void setQuery(const QString& query);
    // Follows the list of the current tab and filter value.
    void watchList();
    void showRows(const QList<Json>& rows);
    void showDetail();
    void pay(const Json& bill);

    ProviderContainer& m_container;
    ActionRunner* m_paying;
    bool m_payments = false;
    std::optional<QString> m_status;
    QString m_query;
    std::optional<QString> m_selectedId;
    QList<Json> m_rows;
    std::optional<Json> m_shownRow;
    bool m_mayPay = false;
    FilterChips* m_tabs;
    FilterChips* m_chips;
    SearchField* m_search;
    BackOfficeList* m_billsList;
    BackOfficeList* m_paymentsList;
    ListModel<BackOfficeRow, QString>* m_billsModel;
    ListModel<BackOfficeRow, QString>* m_paymentsModel;
    QStackedLayout* m_lists;
    BackOfficeFrame* m_frame;
    QPointer<QObject> m_listHold;
    std::function<void()> m_refreshList;
};

} // namespace pos
