#pragma once

#include "core/providers/provider_container.h"
#include "features/backoffice/keyed_bo_send.h"
#include "features/purchases/supplier_form_rules.h"
#include "widgets/dialogs/office_write_dialog.h"

#include <QCoroTask>
#include <QPointer>
#include <optional>

class QLineEdit;
class QProgressBar;
class QToolButton;

namespace pos {

class StateDropdown;
class SwitchSetting;

// Adds a supplier to the business or changes one. Changing loads the full
// record first and allows no save until it has loaded. Closes with the
// server's answer after a write, with nothing on Cancel.
class SupplierFormDialog : public OfficeWriteDialog {
    Q_OBJECT
public:
    SupplierFormDialog(ProviderContainer& container, std::optional<QString> supplierId, QWidget* parent = nullptr);

    bool isLoading() const { return m_loading; }
    bool isLoaded() const { return m_loaded; }

    static QCoro::Task<std::optional<Json>> open(
        QWidget* context, ProviderContainer& container, std::optional<QString> supplierId);

private:
    bool editing() const { return m_supplierId.has_value(); }
    void load();
    void loadedWith(const SupplierFormFields& fields);
    void loadFailed(const QString& message);
    SupplierFormFields fields() const;
    void refresh();
    static QCoro::Task<void> save(QPointer<SupplierFormDialog> self, ProviderContainer* container,
        std::optional<QString> supplierId, KeyedBoSend send, SupplierFormFields fields);

    ProviderContainer& m_container;
    std::optional<QString> m_supplierId;
    bool m_loading = false;
    bool m_loaded = false;
    std::optional<QString> m_chosenState;
    std::optional<QString> m_keptStatus;
    QWidget* m_form;
    QProgressBar* m_loadingBar;
    QWidget* m_loadingBox;
    QToolButton* m_reload = nullptr;
    QLineEdit* m_name;
    QLineEdit* m_contact;
    QLineEdit* m_phone;
    QLineEdit* m_email;
    QLineEdit* m_gstin;
    QLineEdit* m_terms;
    QLineEdit* m_address = nullptr;
    QLineEdit* m_city = nullptr;
    StateDropdown* m_state = nullptr;
    SwitchSetting* m_active = nullptr;
};

} // namespace pos
