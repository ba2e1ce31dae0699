#pragma once

#include "features/backoffice/keyed_bo_send.h"
#include "features/sales_orders/handover_form.h"
#include "widgets/dialogs/office_write_dialog.h"

#include <QCoroTask>
#include <QList>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;

namespace pos {

class ActionRunner;
class FormField;
class MethodDropdown;
class MoneyField;
class ProviderContainer;

// One handover of a sales order: the pieces going now, what is paid now and
// the vehicle. The server makes the invoice. Closes with true after a
// handover, false when the order changed meanwhile (it was refused), and no
// value when cancelled.
class HandoverDialog : public OfficeWriteDialog {
    Q_OBJECT
public:
    HandoverDialog(ProviderContainer& container, SalesOrderDetail order, QWidget* parent = nullptr);

    // False also when it was closed with the outcome unknown: the page
    // reads the order again.
    std::optional<bool> outcome() const { return closedUnknown() ? std::optional<bool>(false) : m_outcome; }
    // What is typed now.
    HandoverEntry entry() const;
    const HandoverForm& form() const { return m_form; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // What one press of the primary came to, kept apart from the dialog so
    // the request never touches it.
    struct Attempt {
        std::optional<Json> answer;
        bool stale = false;
    };

    QCoro::Task<void> startHandover(KeyedBoSend send);
    void handedOver();
    void refresh();
    void showDone(const Json& answer);
    void showStale();
    bool mayOwe() const;

    ProviderContainer& m_container;
    HandoverForm m_form;
    std::shared_ptr<Attempt> m_attempt;
    std::optional<bool> m_outcome;
    bool m_closing = false;

    QWidget* m_input;
    QList<QLineEdit*> m_quantities;
    QLabel* m_total;
    QLabel* m_gst;
    QString m_method = QStringLiteral("cash");
    MethodDropdown* m_methodPicker;
    MoneyField* m_paidNow;
    FormField* m_referenceField;
    QLineEdit* m_reference;
    QLabel* m_owing;
    QLineEdit* m_vehicle;
    ActionRunner* m_alerting;
};

// Opens the dialog over `context` and completes when it closes, with its
// outcome.
QCoro::Task<std::optional<bool>> showHandoverDialog(ProviderContainer& container, SalesOrderDetail order, QWidget* context);

} // namespace pos
