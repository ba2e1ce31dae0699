#pragma once

#include "features/customers/customer_list.h"

#include <QWidget>
#include <memory>
#include <optional>

namespace pos {

class CustomerListCard;
class CustomerFilterNotifier;
class ListDetailBody;
class ProviderContainer;
class SelectedCustomerNotifier;
template <class T>
class FetchNotifier;

// The shop's customers: the searchable list beside the customer shown.
class CustomersPage : public QWidget {
    Q_OBJECT
public:
    explicit CustomersPage(ProviderContainer& container, QWidget* parent = nullptr);

    // Side by side from this page size on, both limits inclusive.
    static constexpr QSize wideFrom{1100, 600};

private:
    void refresh();

    std::shared_ptr<CustomerFilterNotifier> m_filter;
    std::shared_ptr<FetchNotifier<CustomerList>> m_list;
    std::shared_ptr<SelectedCustomerNotifier> m_selected;
    CustomerListCard* m_card;
    ListDetailBody* m_body;
};

} // namespace pos
