#pragma once

#include "features/backoffice/keyed_bo_send.h"
#include "pages/wholesale/wholesale_rules.h"
#include "widgets/dialogs/app_dialog.h"

#include <QCoroTask>
#include <QPointer>
#include <optional>

class QHBoxLayout;
class QLineEdit;

namespace pos {

class ProviderContainer;
class StateDropdown;
class Dropdown;

// Adds a business customer's account, or changes the one given: names,
// GSTIN and state, credit terms, price list and (changing) status. Closes
// with the server's account, with nothing on Cancel.
class AccountFormDialog : public AppDialog {
    Q_OBJECT
public:
    AccountFormDialog(ProviderContainer& container, std::optional<Json> account, QWidget* parent = nullptr);

    // Also a value (null) when it was closed with the outcome unknown.
    std::optional<Json> outcome() const;
    const wholesale::AccountForm& form() const { return m_form; }
    // The key every attempt of an add sends.
    QString changeKey() const { return m_send.key(); }

    static QCoro::Task<std::optional<Json>> open(QWidget* context, ProviderContainer& container, std::optional<Json> account);

private:
    static QCoro::Task<void> save(QPointer<AccountFormDialog> self, ProviderContainer* container, wholesale::AccountForm form,
        QString accountId, KeyedBoSend send);
    QLineEdit* textField(const QString& name, const QString& text, QString wholesale::AccountForm::*member);
    void showPriceLists(const QList<PriceListRow>& lists);

    ProviderContainer& m_container;
    std::optional<Json> m_account;
    wholesale::AccountForm m_form;
    KeyedBoSend m_send;
    std::optional<Json> m_outcome;
    StateDropdown* m_state = nullptr;
    QHBoxLayout* m_priceListBox = nullptr;
    Dropdown* m_priceList = nullptr;
};

} // namespace pos
