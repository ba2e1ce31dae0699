#pragma once

#include "models/supplier.h"
#include "widgets/seams/list_model.h"

#include <QTableView>
#include <functional>
#include <optional>

class QLabel;

namespace pos {

// The suppliers table: a header band over one 70-pixel row per supplier,
// painted as rows scroll into view, the shown supplier tinted. The columns
// share the width by their flex and never get narrower than 820 pixels
// together; a narrower table scrolls sideways. Tapping a row reports it.
class SupplierTable : public QTableView {
    Q_OBJECT
public:
    explicit SupplierTable(std::function<void(const Supplier&)> onTap, QWidget* parent = nullptr);

    void setSuppliers(const QList<Supplier>& suppliers, const std::optional<QString>& shownId);
    // Shown centred under the header while no supplier is listed.
    void setMessage(const QString& message);
    QString message() const;
    const std::optional<QString>& shownId() const { return m_shownId; }

    ListModel<Supplier, QString>* suppliers() const { return m_model; }

    static constexpr int rowHeight = 70;
    static constexpr int headerHeight = 46;
    static constexpr int minimumTableWidth = 820;
    static QList<int> columnWidths(int width);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitColumns();

    ListModel<Supplier, QString>* m_model;
    QLabel* m_message;
    std::optional<QString> m_shownId;
};

} // namespace pos
