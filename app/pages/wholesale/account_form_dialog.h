#pragma once

#include "features/backoffice/keyed_bo_send.h"
#include "pages/wholesale/wholesale_rules.h"
#include "widgets/dialogs/office_write_dialog.h"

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
class AccountFormDialog : public OfficeWriteDialog {
    Q_OBJECT
public:
    AccountFormDialog(ProviderContainer& container, std::optional<Json> account, QWidget* parent = nullptr);

    const wholesale::AccountForm& form() const { return m_form; }

    static QCoro::Task<std::optional<Json>> open(QWidget* context, ProviderContainer& container, std::optional<Json> account);

private:
    static QCoro::Task<void> save(
        QPointer<AccountFormDialog> self, ProviderContainer* container, wholesale::AccountForm form, KeyedBoSend send);
    QLineEdit* textField(const QString& name, const QString& text, QString wholesale::AccountForm::*member);
    void showPriceLists(const QList<PriceListRow>& lists);

    ProviderContainer& m_container;
    std::optional<Json> m_account;
    wholesale::AccountForm m_form;
    StateDropdown* m_state = nullptr;
    QHBoxLayout* m_priceListBox = nullptr;
    Dropdown* m_priceList = nullptr;
};

} // namespace pos
