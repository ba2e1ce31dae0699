#pragma once

#include "features/wholesale/wholesale_providers.h"

#include <QPointer>
#include <QWidget>
#include <optional>

namespace pos {

class ActionRunner;
class BackOfficeFrame;
class HeaderButton;
class ProviderContainer;
class ServerListPart;

// The business's credit customers: their accounts by status and search
// beside the account shown, with its terms, what it owes and its
// statement; adding and changing accounts and recording payments.
class BusinessCustomersPage : public QWidget {
    Q_OBJECT
public:
    explicit BusinessCustomersPage(ProviderContainer& container, QWidget* parent = nullptr);

    // The account the detail shows now.
    std::optional<QString> shownId() const { return m_shownId; }
    StatusQuery listKey() const;

private:
    void showAccount(const std::optional<QString>& id, bool again = false);
    void showAccountState(const QString& id, const AsyncState<Json>& state);
    void edit(const std::optional<Json>& account);
    void pay(const Json& account);
    // Reads every list and that account again and asks for a sync.
    void changed(const QString& id);

    ProviderContainer& m_container;
    std::optional<QString> m_shownId;
    HeaderButton* m_add;
    ServerListPart* m_list;
    BackOfficeFrame* m_frame;
    ActionRunner* m_actions;
    // Holds the watch of the account shown; replaced with the id.
    QPointer<QObject> m_detailHold;
};

} // namespace pos
