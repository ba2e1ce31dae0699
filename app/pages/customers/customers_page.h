#pragma once

#include "features/customers/customer_list.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

namespace pos {

class TypingPause;
class CustomerListCard;
class CustomerFilterNotifier;
class ProviderContainer;
class SelectedCustomerNotifier;
class WideOrStacked;
template <class T>
class FetchNotifier;

// The shop's customers: the searchable list beside the customer shown.
class CustomersPage : public QWidget {
    Q_OBJECT
public:
    explicit CustomersPage(ProviderContainer& container, QWidget* parent = nullptr);
    ~CustomersPage() override;

    // Side by side from this page size on, both limits inclusive.
    static constexpr QSize wideFrom{1100, 600};

private:
    void refresh();
    void showCustomer(const std::optional<QString>& id);

    ProviderContainer& m_container;
    std::shared_ptr<CustomerFilterNotifier> m_filter;
    std::shared_ptr<FetchNotifier<CustomerList>> m_list;
    std::shared_ptr<SelectedCustomerNotifier> m_selected;
    CustomerListCard* m_card;
    WideOrStacked* m_body;
    std::unique_ptr<TypingPause> m_typed;
    // Holds the watch of the shown customer's detail; replaced with the id.
    QPointer<QObject> m_detailHold;
    std::optional<QString> m_shownId;
};

} // namespace pos
