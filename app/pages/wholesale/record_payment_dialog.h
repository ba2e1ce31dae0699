#pragma once

#include "features/backoffice/keyed_bo_send.h"
#include "utils/json.h"
#include "widgets/dialogs/office_write_dialog.h"

#include <QCoroTask>
#include <QPointer>
#include <optional>

class QLabel;
class QLineEdit;

namespace pos {

class FormField;
class MethodDropdown;
class ProviderContainer;

// Books a payment received from a business customer against what it owes:
// the amount, how it was paid and its reference. Closes with the server's
// receipt, with nothing on Cancel.
class RecordPaymentDialog : public OfficeWriteDialog {
    Q_OBJECT
public:
    RecordPaymentDialog(ProviderContainer& container, Json account, QWidget* parent = nullptr);

    static QCoro::Task<std::optional<Json>> open(QWidget* context, ProviderContainer& container, Json account);

private:
    static QCoro::Task<void> save(QPointer<RecordPaymentDialog> self, ProviderContainer* container, KeyedBoSend send,
        QString amount, QString method, QString reference);
    void refresh();

    ProviderContainer& m_container;
    Json m_account;
    qint64 m_owed = 0;
    QString m_method = QStringLiteral("cash");
    QLineEdit* m_amount;
    MethodDropdown* m_methods;
    QLineEdit* m_reference;
    FormField* m_referenceField;
    QLabel* m_note;
};

} // namespace pos
