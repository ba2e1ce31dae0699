#pragma once

#include "core/providers/provider_container.h"
#include "features/backoffice/keyed_bo_send.h"
#include "features/purchases/return_goods_rules.h"
#include "widgets/dialogs/office_write_dialog.h"

#include <QCoroTask>
#include <QMap>
#include <QPointer>
#include <optional>

class QLineEdit;
class QVBoxLayout;

namespace pos {

class ActionRunner;

// Sends pieces of one goods receipt back to the supplier. Loads the receipt
// itself, once; closes with the updated purchase order after the backend
// booked the return (the whole answer when it names none), with nothing on
// Cancel.
class ReturnGoodsDialog : public OfficeWriteDialog {
    Q_OBJECT
public:
    // A `receipt` given is shown as it is instead of being loaded (a
    // preview of the dialog).
    ReturnGoodsDialog(ProviderContainer& container, const QString& grnId, QWidget* parent = nullptr,
        const std::optional<Json>& receipt = std::nullopt);

    // The receipt has come and has a line that may go back.
    bool canReturn() const { return m_loaded && !m_lines.isEmpty(); }

    static QCoro::Task<std::optional<Json>> open(QWidget* context, ProviderContainer& container, QString grnId);

private:
    static QCoro::Task<void> book(
        QPointer<ReturnGoodsDialog> self, ProviderContainer* container, KeyedBoSend send, GoodsInPlan plan);
    void showReceipt(const Json& receipt);
    GoodsInPlan plan() const;
    void refreshPrimary();

    ProviderContainer& m_container;
    ActionRunner* m_loader;
    QWidget* m_loading;
    QVBoxLayout* m_form;
    bool m_loaded = false;
    QList<ReturnLine> m_lines;
    QMap<QString, QLineEdit*> m_qty;
    QMap<QString, QLineEdit*> m_serials;
    QLineEdit* m_reason = nullptr;
};

} // namespace pos
