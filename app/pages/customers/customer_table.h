#pragma once

#include "models/customer.h"
#include "widgets/seams/list_model.h"

#include <QTableView>
#include <functional>

class QLabel;

namespace pos {

// The customers table: a header band over one 72-pixel row per customer,
// painted as rows scroll into view. The columns share the width by their
// flex and never get narrower than 800 pixels together; a narrower table
// scrolls sideways. Tapping a row reports its customer.
class CustomerTable : public QTableView {
    Q_OBJECT
public:
    explicit CustomerTable(std::function<void(const Customer&)> onTap, QWidget* parent = nullptr);

    void setCustomers(const QList<Customer>& customers);
    // Shown centred under the header while no customer is listed.
    void setMessage(const QString& message);
    QString message() const;

    ListModel<Customer, QString>* customers() const { return m_model; }

    static constexpr int rowHeight = 72;
    static constexpr int minimumTableWidth = 800;
    // Each column's share of the width, in the table's order.
    static QList<int> columnWidths(int width);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitColumns();
    void placeMessage();

    ListModel<Customer, QString>* m_model;
    QLabel* m_message;
};

} // namespace pos
