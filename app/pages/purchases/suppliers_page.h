#pragma once

#include "features/purchases/supplier_data.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

namespace pos {

class ActionRunner;
class TypingPause;
class ProviderContainer;
class SelectedSupplierNotifier;
class SupplierListCard;
class SupplierQueryNotifier;
class WideOrStacked;
template <class T>
class FetchNotifier;

// The suppliers: the searchable table beside the shown supplier's card,
// adding and changing through the supplier form. Works only while the till
// is online.
class SuppliersPage : public QWidget {
    Q_OBJECT
public:
    explicit SuppliersPage(ProviderContainer& container, QWidget* parent = nullptr);
    ~SuppliersPage() override;

private:
    void edit(const std::optional<QString>& id);
    void refresh();
    void showSupplier(const std::optional<QString>& id, const std::optional<Supplier>& row);
    void showDetail(const Supplier& supplier);

    ProviderContainer& m_container;
    std::shared_ptr<SupplierQueryNotifier> m_query;
    std::shared_ptr<FetchNotifier<SupplierList>> m_list;
    std::shared_ptr<SelectedSupplierNotifier> m_selected;
    ActionRunner* m_editing;
    SupplierListCard* m_card;
    WideOrStacked* m_body;
    std::unique_ptr<TypingPause> m_typed;
    // Holds the watch of the shown supplier's record; replaced with the id.
    QPointer<QObject> m_detailHold;
    std::optional<QString> m_shownId;
    std::optional<Supplier> m_shownRow;
    bool m_recordShown = false;
};

} // namespace pos
