#pragma once

#include "core/providers/provider_container.h"
#include "features/backoffice/keyed_bo_send.h"
#include "features/purchases/receive_goods_rules.h"
#include "widgets/dialogs/office_write_dialog.h"

#include <QCoroTask>
#include <QMap>
#include <QPointer>
#include <optional>

class QLineEdit;
class QPlainTextEdit;

namespace pos {

class MoneyField;

// Receives a supplier's delivery against an approved purchase order: how
// many pieces of each line came, their serial numbers, the supplier's bill
// number and the freight. Closes with the updated order after the backend
// booked the receipt (the whole answer when it names none), with nothing on
// Cancel. Whatever it closes with, the order and the list are read again
// after a booking or an unknown outcome.
class ReceiveGoodsDialog : public OfficeWriteDialog {
    Q_OBJECT
public:
    ReceiveGoodsDialog(ProviderContainer& container, const Json& purchaseOrder, QWidget* parent = nullptr);

    // Opens it over `context` and resumes when it closes.
    static QCoro::Task<std::optional<Json>> open(QWidget* context, ProviderContainer& container, Json purchaseOrder);

private:
    static QCoro::Task<void> book(
        QPointer<ReceiveGoodsDialog> self, ProviderContainer* container, KeyedBoSend send, GoodsInPlan plan);
    GoodsInPlan plan() const;

    ProviderContainer& m_container;
    QList<ReceiveLine> m_items;
    QMap<QString, QLineEdit*> m_qty;
    QMap<QString, QPlainTextEdit*> m_serials;
    QLineEdit* m_invoice;
    MoneyField* m_freight;
};

} // namespace pos
