#pragma once

#include "features/wholesale/wholesale_providers.h"

#include <QPointer>
#include <QWidget>
#include <optional>

namespace pos {

class ActionRunner;
class BackOfficeFrame;
class BackOfficeList;
class FilterChips;
class HeaderButton;
class ProviderContainer;
struct BackOfficeRow;
template <class T, class Key>
class ListModel;

// The business's credit customers: their accounts by status and search
// beside the account shown, with its terms, what it owes and its
// statement; adding and changing accounts and recording payments.
class BusinessCustomersPage : public QWidget {
    Q_OBJECT
public:
    explicit BusinessCustomersPage(ProviderContainer& container, QWidget* parent = nullptr);
    ~BusinessCustomersPage() override;

    // The account the detail shows now.
    std::optional<QString> shownId() const { return m_shownId; }
    StatusQuery listKey() const { return {m_status, m_query}; }

private:
    void followList();
    void showList(const AsyncState<QList<Json>>& state);
    void showAccount(const std::optional<QString>& id, bool again = false);
    void showAccountState(const QString& id, const AsyncState<Json>& state);
    void edit(const std::optional<Json>& account);
    void pay(const Json& account);
    // Reads every list and that account again and asks for a sync.
    void changed(const QString& id);

    ProviderContainer& m_container;
    std::optional<QString> m_status;
    QString m_query;
    std::optional<QString> m_selectedId;
    std::optional<QString> m_shownId;
    QList<Json> m_rows;
    ListModel<BackOfficeRow, QString>* m_model;
    HeaderButton* m_add;
    FilterChips* m_chips;
    BackOfficeList* m_listCard;
    BackOfficeFrame* m_frame;
    ActionRunner* m_actions;
    // Each holds one watch; replaced with the key or the id.
    QPointer<QObject> m_listHold;
    QPointer<QObject> m_detailHold;
};

} // namespace pos
