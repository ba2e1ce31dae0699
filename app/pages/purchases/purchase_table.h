#pragma once

#include "models/purchase.h"
#include "widgets/list/record_table.h"
#include "widgets/seams/list_model.h"

#include <functional>
#include <optional>

namespace pos {

// The purchase orders table: a header band over one 56-pixel row per
// order, painted as rows scroll into view, the shown order tinted. The
// columns share the width by their flex and never get narrower than 800
// pixels together; a narrower table scrolls sideways. Tapping a row
// reports its order.
class PurchaseTable : public RecordTable {
    Q_OBJECT
public:
    explicit PurchaseTable(std::function<void(const Purchase&)> onTap, QWidget* parent = nullptr);

    void setPurchases(const QList<Purchase>& purchases, const std::optional<QString>& shownId);
    const std::optional<QString>& shownId() const { return m_shownId; }

    ListModel<Purchase, QString>* purchases() const { return m_model; }

private:
    ListModel<Purchase, QString>* m_model;
    std::optional<QString> m_shownId;
};

} // namespace pos
