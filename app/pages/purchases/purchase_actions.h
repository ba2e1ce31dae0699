#pragma once

#include "features/purchases/purchase_actions_rules.h"
#include "utils/json.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QVBoxLayout;

namespace pos {

class ActionRunner;
class ProviderContainer;

// The foot of a purchase order's detail: the next steps its status and the
// cashier's permissions allow, and the order's supplier bills. The server
// owns the order: after every step or dialog that succeeded the panel only
// runs onChanged, and the page hands it the order read again.
class PurchaseActions : public QWidget {
    Q_OBJECT
public:
    PurchaseActions(ProviderContainer& container, Json purchaseOrder, std::function<void()> onChanged, QWidget* parent = nullptr);

    // A step's request is out: every control of the panel is off.
    bool isBusy() const;

private:
    void rebuild();
    QWidget* stepsRow(const QList<PurchaseStep>& steps);
    QWidget* billsPart(bool mayPay, bool mayReturn);
    void approve();
    void closeShort();
    void cancel();
    void receive();
    void pay();
    void returnGoods(const QString& grnId);
    void step(const QString& action, const std::optional<QString>& reason = std::nullopt);
    void say(const QString& text);
    void changed();
    QString poNumber() const;
    QPointer<QWidget> dialogContext();

    ProviderContainer& m_container;
    Json m_po;
    std::function<void()> m_onChanged;
    // Sets the busy flag: a step's request.
    ActionRunner* m_stepping;
    // Confirmations and dialogs: one at a time, without the busy flag.
    ActionRunner* m_asking;
    QVBoxLayout* m_column;
    QWidget* m_content = nullptr;
};

} // namespace pos
