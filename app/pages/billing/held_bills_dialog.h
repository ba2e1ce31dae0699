#pragma once

#include "core/db/tables/held_bills.h"

#include <QCoroTask>
#include <QDialog>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace pos {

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

    ProviderContainer& m_container;
    QLabel* m_empty = nullptr;
    QLabel* m_error = nullptr;
    QWidget* m_list = nullptr;
    QVBoxLayout* m_rows = nullptr;
};

// Opens the dialog (no nested event loop); completes when it closes or its
// parent goes.
QCoro::Task<void> showHeldBillsDialog(QWidget* parent, ProviderContainer& container);

} // namespace pos
