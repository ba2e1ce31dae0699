#pragma once

#include "features/purchases/supplier_data.h"

#include <QWidget>
#include <memory>
#include <optional>

namespace pos {

class ActionRunner;
class ListDetailBody;
class ProviderContainer;
class SelectedSupplierNotifier;
class SupplierListCard;
class SupplierQueryNotifier;
template <class T>
class FetchNotifier;

// The suppliers: the searchable table beside the shown supplier's card,
// adding and changing through the supplier form. Works only while the till
// is online.
class SuppliersPage : public QWidget {
    Q_OBJECT
public:
    explicit SuppliersPage(ProviderContainer& container, QWidget* parent = nullptr);

private:
    void edit(const std::optional<QString>& id);
    void refresh();

    ProviderContainer& m_container;
    std::shared_ptr<SupplierQueryNotifier> m_query;
    std::shared_ptr<FetchNotifier<SupplierList>> m_list;
    std::shared_ptr<SelectedSupplierNotifier> m_selected;
    ActionRunner* m_editing;
    SupplierListCard* m_card;
    ListDetailBody* m_body;
};

} // namespace pos
