#pragma once

#include "core/db/tables/business_accounts.h"
#include "core/providers/provider_container.h"

#include <QCoroTask>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <functional>
#include <optional>

class QStackedWidget;
class QLabel;
class QVBoxLayout;

namespace pos {

class SearchField;

// Finds one of the till's business accounts by name, code, GSTIN or phone.
// A click outside, Cancel or Escape picks nothing.
class BusinessCustomerPicker final : public QDialog {
    Q_OBJECT
public:
    // The accounts for a typed text; the till's own copy, so it works offline.
    using AccountSearch = std::function<QCoro::Task<QList<BusinessAccountRow>>(QString text)>;

    explicit BusinessCustomerPicker(AccountSearch accounts, QWidget* parent = nullptr);

    std::optional<QString> pickedId() const { return m_picked; }

    // The search a till uses: its local database.
    static AccountSearch localSearch(ProviderContainer& container);

private:
    static QCoro::Task<void> run(QPointer<BusinessCustomerPicker> self, AccountSearch search, QString text, int generation);
    void search(const QString& text);
    // None after a failed search: the ring stays until a later one answers.
    void showResult(const std::optional<QList<BusinessAccountRow>>& rows);
    void pick(const QString& id);

    AccountSearch m_search;
    QString m_query;
    int m_generation = 0;
    std::optional<QString> m_picked;
    SearchField* m_field;
    QStackedWidget* m_area;
    QLabel* m_empty;
    QWidget* m_list;
    QVBoxLayout* m_rows;
};

// Opens the picker and gives the picked account's id, or none.
QCoro::Task<std::optional<QString>> pickBusinessCustomer(QWidget* parent, ProviderContainer& container);

} // namespace pos
