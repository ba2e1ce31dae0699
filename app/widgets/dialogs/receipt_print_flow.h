#pragma once

#include "core/providers/notifier.h"
#include "features/receipts/receipt_doc.h"

#include <QCoroTask>
#include <QMetaType>
#include <QString>
#include <optional>

namespace pos {

class ProviderContainer;

// Where printing a bill stands, as a banner shows it.
struct ReceiptPrintState {
    bool busy = false;
    // A print of this bill succeeded; later prints are copies.
    bool printedOnce = false;
    std::optional<QString> message;
    std::optional<QString> detail;
    bool ok = true;

    bool operator==(const ReceiptPrintState&) const = default;
};

// Prints one bill on the till's receipt printer and opens the cash drawer,
// keeping the outcome of each try as its state: what the receipt dialog, the
// sync log's reprint and the printer panel's test print share. Owned by its
// screen; an attempt still running when it goes ends without a word.
class ReceiptPrintFlow : public StateNotifier<ReceiptPrintState> {
    Q_OBJECT
public:
    // reprint: every print is a copy marked as a reprint.
    ReceiptPrintFlow(ProviderContainer& container, bool reprint, QObject* parent = nullptr);

    // Prints the bill; ignored while a print runs. Only the after-sale start
    // asks for the drawer with it.
    QCoro::Task<void> print(ReceiptDoc doc, bool openDrawer = false);
    // Kicks the drawer alone; a success says nothing (the cashier sees it).
    QCoro::Task<void> openDrawer();
    // After a sale: prints and opens the drawer by itself as the stored
    // setup says (nothing without a stored setup, or for a reprint).
    QCoro::Task<void> afterSale(ReceiptDoc doc);

signals:
    // A print or drawer attempt has ended and its outcome is in the state.
    void attemptDone();

private:
    static QCoro::Task<void> printing(QPointer<ReceiptPrintFlow> self, ReceiptDoc doc, bool openDrawer);
    static QCoro::Task<void> kicking(QPointer<ReceiptPrintFlow> self);
    static QCoro::Task<void> starting(QPointer<ReceiptPrintFlow> self, ReceiptDoc doc);
    void show(const QString& message, const std::optional<QString>& detail, bool ok);

    ProviderContainer& m_container;
    bool m_reprint;
};

} // namespace pos

Q_DECLARE_METATYPE(pos::ReceiptPrintState)
