#pragma once

#include "models/supplier.h"
#include "widgets/cards/app_card.h"

#include <functional>

namespace pos {

class BusyButton;

// The shown supplier: header with status, contact details with "Edit",
// the two balance tiles, recent purchases and the ledger summary. Scrolls
// when taller than its place.
class SupplierDetailCard : public AppCard {
    Q_OBJECT
public:
    SupplierDetailCard(const Supplier& supplier, std::function<void()> onEdit, QWidget* parent = nullptr);

    const Supplier& supplier() const { return m_supplier; }
    BusyButton* editButton() const { return m_edit; }

private:
    Supplier m_supplier;
    BusyButton* m_edit;
};

} // namespace pos
