#pragma once

#include "models/supplier.h"
#include "widgets/list/record_table.h"
#include "widgets/seams/list_model.h"

#include <functional>
#include <optional>

namespace pos {

// The suppliers table: a header band over one 70-pixel row per supplier,
// painted as rows scroll into view, the shown supplier tinted. The columns
// share the width by their flex and never get narrower than 820 pixels
// together; a narrower table scrolls sideways. Tapping a row reports it.
class SupplierTable : public RecordTable {
    Q_OBJECT
public:
    explicit SupplierTable(std::function<void(const Supplier&)> onTap, QWidget* parent = nullptr);

    void setSuppliers(const QList<Supplier>& suppliers, const std::optional<QString>& shownId);
    const std::optional<QString>& shownId() const { return m_shownId; }

    ListModel<Supplier, QString>* suppliers() const { return m_model; }

private:
    ListModel<Supplier, QString>* m_model;
    std::optional<QString> m_shownId;
};

} // namespace pos
