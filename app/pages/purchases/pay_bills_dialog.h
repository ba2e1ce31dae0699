#pragma once

#include "core/providers/provider_container.h"
#include "features/backoffice/keyed_bo_send.h"
#include "features/purchases/pay_bills_rules.h"
#include "widgets/dialogs/office_write_dialog.h"

#include <QCoroTask>
#include <QMap>
#include <QPointer>
#include <optional>

class QLabel;
class QLineEdit;

namespace pos {

class MethodDropdown;
class MoneyField;

// Records one payment to the supplier over the open bills of a purchase
// order. Closes with the updated order after the backend booked it (the
// whole answer when it names none), with nothing on Cancel.
class PayBillsDialog : public OfficeWriteDialog {
    Q_OBJECT
public:
    PayBillsDialog(ProviderContainer& container, const QString& poId, const QString& poNumber, const QList<Json>& bills,
        QWidget* parent = nullptr);

    static QCoro::Task<std::optional<Json>> open(
        QWidget* context, ProviderContainer& container, QString poId, QString poNumber, QList<Json> bills);

private:
    static QCoro::Task<void> book(
        QPointer<PayBillsDialog> self, ProviderContainer* container, KeyedBoSend send, GoodsInPlan plan);
    QMap<QString, QString> amounts() const;
    GoodsInPlan plan() const;
    void refresh();

    ProviderContainer& m_container;
    QList<OpenBill> m_open;
    QMap<QString, MoneyField*> m_amount;
    QString m_method = QStringLiteral("BANK_TRANSFER");
    MethodDropdown* m_methods;
    QLineEdit* m_reference;
    QLabel* m_referenceLabel = nullptr;
};

} // namespace pos
