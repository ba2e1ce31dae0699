#pragma once

#include "models/customer.h"
#include "widgets/cards/app_card.h"

class QGridLayout;

namespace pos {

// One customer in full: header, stat tiles, contact lines, notes, the
// business account and the recent bills. Made anew for each customer.
class CustomerDetailCard : public AppCard {
    Q_OBJECT
public:
    explicit CustomerDetailCard(const Customer& customer, QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange();

    QGridLayout* m_header = nullptr;
    QWidget* m_edit = nullptr;
    QGridLayout* m_tiles = nullptr;
    QList<QWidget*> m_tileWidgets;
    int m_wide = -1;
};

} // namespace pos
