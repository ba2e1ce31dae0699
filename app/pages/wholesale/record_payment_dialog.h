#pragma once

#include "utils/json.h"
#include "widgets/dialogs/app_dialog.h"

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
class RecordPaymentDialog : public AppDialog {
    Q_OBJECT
public:
    RecordPaymentDialog(ProviderContainer& container, Json account, QWidget* parent = nullptr);

    const std::optional<Json>& outcome() const { return m_outcome; }
    // The key every attempt of this payment sends.
    QString changeKey() const { return m_key; }

    static QCoro::Task<std::optional<Json>> open(QWidget* context, ProviderContainer& container, Json account);

private:
    static QCoro::Task<void> save(QPointer<RecordPaymentDialog> self, ProviderContainer* container, QString path, QString amount,
        QString method, QString reference, QString key);
    void refresh();

    ProviderContainer& m_container;
    Json m_account;
    qint64 m_owed = 0;
    QString m_method = QStringLiteral("cash");
    QString m_key;
    std::optional<Json> m_outcome;
    QLineEdit* m_amount;
    MethodDropdown* m_methods;
    QLineEdit* m_reference;
    FormField* m_referenceField;
    QLabel* m_note;
};

} // namespace pos
