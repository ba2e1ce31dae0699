#pragma once

#include "features/wholesale/wholesale_providers.h"
#include "pages/wholesale/wholesale_rules.h"
#include "theme/app_icons.h"
#include "widgets/list/filter_chips.h"

#include <QWidget>
#include <functional>
#include <optional>

namespace pos {

class BackOfficeFrame;
class ProviderContainer;
class ServerListPart;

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

    StatusQuery listKey() const;
    std::optional<QString> shownId() const;

private:
    void showRow(const std::optional<Json>& shown);

    Params m_params;
    ServerListPart* m_list;
    BackOfficeFrame* m_frame;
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
