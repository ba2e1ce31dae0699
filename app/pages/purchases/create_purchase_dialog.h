#pragma once

#include "features/backoffice/keyed_bo_send.h"
#include "features/purchases/new_purchase_plan.h"
#include "features/purchases/supplier_choices.h"
#include "widgets/dialogs/office_write_dialog.h"
#include "widgets/form/editable_line.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <optional>

class QLineEdit;
class QVBoxLayout;

namespace pos {

class ActionRunner;
class Dropdown;
class MoneyField;
class ProductLinesEditor;
class ProviderContainer;

// Raises a purchase order as a draft: one active supplier, products of the
// till's catalog with a quantity and a unit cost each, freight and a note.
// Closes with the backend's whole answer (the new order's "id" among it),
// with nothing on Cancel.
class CreatePurchaseDialog : public OfficeWriteDialog {
    Q_OBJECT
public:
    // `suppliers` given are shown as they are instead of being loaded (a
    // preview of the dialog).
    explicit CreatePurchaseDialog(ProviderContainer& container, QWidget* parent = nullptr,
        const std::optional<QList<SupplierChoice>>& suppliers = std::nullopt);

    // The chosen supplier's id.
    const std::optional<QString>& supplier() const { return m_supplier; }
    void chooseSupplier(int index);
    ProductLinesEditor* linesEditor() const { return m_editor; }

    static QCoro::Task<std::optional<Json>> open(QWidget* context, ProviderContainer& container);

private:
    static QCoro::Task<void> book(
        QPointer<CreatePurchaseDialog> self, ProviderContainer* container, KeyedBoSend send, GoodsInPlan plan);
    void showSuppliers(const QList<SupplierChoice>& suppliers);
    void showSupplierFailure(const QString& message);
    NewPurchaseDraft draft() const;

    ProviderContainer& m_container;
    ActionRunner* m_loader;
    QVBoxLayout* m_supplierSlot;
    QWidget* m_supplierPart = nullptr;
    Dropdown* m_supplierPicker = nullptr;
    QList<SupplierChoice> m_suppliers;
    std::optional<QString> m_supplier;
    QList<EditableLine> m_lines;
    ProductLinesEditor* m_editor;
    MoneyField* m_freight;
    QLineEdit* m_notes;
};

} // namespace pos
