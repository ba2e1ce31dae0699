#pragma once

#include "models/customer.h"
#include "widgets/list/record_table.h"
#include "widgets/seams/list_model.h"

#include <functional>

namespace pos {

// The customers table: a header band over one 72-pixel row per customer,
// painted as rows scroll into view. The columns share the width by their
// flex and never get narrower than 940 pixels together; a narrower table
// scrolls sideways. Tapping a row reports its customer.
class CustomerTable : public RecordTable {
    Q_OBJECT
public:
    explicit CustomerTable(std::function<void(const Customer&)> onTap, QWidget* parent = nullptr);

    void setCustomers(const QList<Customer>& customers);

    ListModel<Customer, QString>* customers() const { return m_model; }

private:
    ListModel<Customer, QString>* m_model;
};

} // namespace pos
