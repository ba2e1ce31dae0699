#pragma once

#include "models/purchase.h"
#include "widgets/seams/list_model.h"

#include <QTableView>
#include <functional>
#include <optional>

class QLabel;

namespace pos {

// The purchase orders table: a header band over one 56-pixel row per
// order, painted as rows scroll into view, the shown order tinted. The
// columns share the width by their flex and never get narrower than 800
// pixels together; a narrower table scrolls sideways. Tapping a row
// reports its order.
class PurchaseTable : public QTableView {
    Q_OBJECT
public:
    explicit PurchaseTable(std::function<void(const Purchase&)> onTap, QWidget* parent = nullptr);

    void setPurchases(const QList<Purchase>& purchases, const std::optional<QString>& shownId);
    // Shown centred under the header while no order is listed.
    void setMessage(const QString& message);
    QString message() const;
    const std::optional<QString>& shownId() const { return m_shownId; }

    ListModel<Purchase, QString>* purchases() const { return m_model; }

    static constexpr int rowHeight = 56;
    static constexpr int headerHeight = 46;
    static constexpr int minimumTableWidth = 800;
    static QList<int> columnWidths(int width);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitColumns();

    ListModel<Purchase, QString>* m_model;
    QLabel* m_message;
    std::optional<QString> m_shownId;
};

} // namespace pos
