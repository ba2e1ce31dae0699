#pragma once

#include "core/db/tables/held_bills.h"

#include <QCoroTask>
#include <QDialog>
#include <memory>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace pos {

class FormError;

class ActionRunner;
class CartController;
class ProviderContainer;

// The bills parked on this till, newest first, each with Recall and Discard.
class HeldBillsDialog final : public QDialog {
    Q_OBJECT
public:
    explicit HeldBillsDialog(ProviderContainer& container, QWidget* parent = nullptr);

    // "<date>, <time>" under a held bill's label.
    static QString heldAt(const QDateTime& createdAt);

private:
    void showRows(const std::vector<HeldBillRow>& rows);
    void recall(const HeldBillRow& row);
    void discard(const QString& id);
    // Recall and Discard wait while a bill is being paid, held or recalled,
    // or one of them is still under way.
    bool rowsFree() const;
    void refreshEnabled();

    ProviderContainer& m_container;
    std::shared_ptr<CartController> m_cart;
    ActionRunner* m_runner;
    QLabel* m_empty = nullptr;
    FormError* m_error = nullptr;
    QWidget* m_list = nullptr;
    QVBoxLayout* m_rows = nullptr;
};

// Opens the dialog (no nested event loop); completes when it closes or its
// parent goes.
QCoro::Task<void> showHeldBillsDialog(QWidget* parent, ProviderContainer& container);

} // namespace pos
