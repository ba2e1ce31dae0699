#pragma once

#include "features/sales/cash_refunds.h"
#include "features/sales/day_close.h"
#include "features/sales/day_totals.h"
#include "widgets/dialogs/office_write_dialog.h"

#include <QCoroTask>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace pos {

class ActionRunner;
class ProviderContainer;

// The day's figures of this till, the cash counted and an optional note;
// "Close the day" posts one record and the dialog says it is done. A close
// whose outcome was left unknown is sent again by the next dialog for the
// same day.
class CloseDayDialog final : public OfficeWriteDialog {
    Q_OBJECT
public:
    CloseDayDialog(ProviderContainer& container, const DayTotals& totals, const CashRefunds& refunds, QWidget* parent = nullptr);

    // With the cash refunds as read.
    const DayTotals& totals() const { return m_totals; }
    bool isClosed() const { return m_closed; }

private:
    void setRefunds(const CashRefunds& refunds);
    void showFigures();
    void showDifference();
    void readRefundsAgain();
    void showClosed();

    ProviderContainer& m_container;
    DayTotals m_sales; // without refunds
    DayTotals m_totals;
    CashRefunds m_refunds;
    bool m_closed = false;
    QWidget* m_form;
    QVBoxLayout* m_figureRows;
    QWidget* m_refundsRow;
    QLabel* m_refundsText;
    QPushButton* m_readAgain;
    QLineEdit* m_counted;
    QLabel* m_difference;
    QLineEdit* m_note;
    ActionRunner* m_refundsRunner;
};

// Adds up today's bills of this till and the cash refunded on its returns,
// then opens the dialog over `context` (when it is still shown) and
// completes when it closes. Fails when the local sales cannot be read.
QCoro::Task<void> showCloseDayDialog(QWidget* context, ProviderContainer& container);

} // namespace pos
