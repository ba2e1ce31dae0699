#pragma once

#include "features/wholesale/wholesale_providers.h"
#include "pages/wholesale/wholesale_rules.h"
#include "theme/app_icons.h"
#include "widgets/list/filter_chips.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

namespace pos {

class BackOfficeFrame;
class BackOfficeList;
class ProviderContainer;
template <class T, class Key>
class ListModel;

// A read-only back-office list from the server with its search, optional
// status chips and the detail of the row shown: the wholesale invoices and
// the payments received.
class ServerListPage : public QWidget {
    Q_OBJECT
public:
    struct Params {
        QString name; // the page's object name; its parts are named after it
        AppIcon icon = AppIcon::document;
        QString title;
        QString subtitle;
        QString searchHint;
        QList<FilterChips::Option> chips{}; // none: no chips
        QString noun;
        QString emptyText;
        std::function<const Provider<FetchNotifier<QList<Json>>>&(const StatusQuery&)> list;
        std::function<BackOfficeRow(const Json&)> row;
        std::function<QString(const Json&)> detailTitle;
        std::function<QList<wholesale::DetailLine>(const Json&)> detail;
    };

    ServerListPage(ProviderContainer& container, Params params, QWidget* parent = nullptr);
    ~ServerListPage() override;

    StatusQuery listKey() const { return {m_status, m_query}; }
    std::optional<QString> shownId() const { return m_shownId; }

private:
    void followList();
    void showList(const AsyncState<QList<Json>>& state);

    ProviderContainer& m_container;
    Params m_params;
    std::optional<QString> m_status;
    QString m_query;
    std::optional<QString> m_selectedId;
    std::optional<QString> m_shownId;
    QList<Json> m_rows;
    ListModel<BackOfficeRow, QString>* m_model;
    FilterChips* m_chips = nullptr;
    BackOfficeList* m_listCard;
    BackOfficeFrame* m_frame;
    QPointer<QObject> m_listHold;
};

// This branch's wholesale invoices by payment state.
class WholesaleInvoicesPage : public ServerListPage {
    Q_OBJECT
public:
    explicit WholesaleInvoicesPage(ProviderContainer& container, QWidget* parent = nullptr);
};

// The payments business customers made at this branch.
class PaymentsReceivedPage : public ServerListPage {
    Q_OBJECT
public:
    explicit PaymentsReceivedPage(ProviderContainer& container, QWidget* parent = nullptr);
};

} // namespace pos
