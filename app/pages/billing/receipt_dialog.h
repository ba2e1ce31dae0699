#pragma once

#include "core/providers/provider_container.h"
#include "features/receipts/receipt_doc.h"
#include "hardware/printer/receipt_printer_setup.h"
#include "models/new_sale.h"
#include "widgets/dialogs/receipt_print_flow.h"

#include <QCoroTask>
#include <QDialog>
#include <QPointer>
#include <optional>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace pos {

class ReceiptPaperPreview;

// Follows every sale and every reprint: shows the bill as the printer will
// print it, prints it, opens the cash drawer on cash bills, tells the change
// to give and reports each print. After a sale it may print and open the
// drawer by itself, as the stored printer setup says; a reprint never does.
class ReceiptDialog : public QDialog {
    Q_OBJECT
public:
    ReceiptDialog(ProviderContainer& container, SavedSale sale, std::optional<qint64> cashTenderedMinor, bool reprint,
        QWidget* parent = nullptr);

    const std::optional<ReceiptDoc>& document() const { return m_doc; }
    bool isBusy() const;
    bool printedOnce() const;
    // What it did by itself after opening is over.
    bool hasStarted() const { return m_started; }

signals:
    // What the dialog did by itself after opening is over (whatever it was).
    void startDone();
    // A print or drawer attempt has ended and its banner is shown.
    void printDone();

private:
    static QCoro::Task<void> start(QPointer<ReceiptDialog> self);
    void print();
    void finishStart();
    void showBanner(const QString& message, const std::optional<QString>& detail, bool ok);
    void setUpPrinter();
    void refresh();
    void refreshBanner();

    ProviderContainer& m_container;
    SavedSale m_sale;
    std::optional<qint64> m_cashTenderedMinor;
    bool m_reprint;

    ReceiptPrinterSetup m_setup; // as watched: the defaults while loading
    std::optional<ReceiptDoc> m_doc;
    bool m_started = false;
    // A bill that could not be built says why here; prints say it in the flow.
    std::optional<ReceiptPrintState> m_unbuilt;
    ReceiptPrintFlow* m_flow;

    QLabel* m_change;
    QFrame* m_banner;
    QVBoxLayout* m_bannerColumn;
    QLabel* m_bannerIcon;
    QProgressBar* m_bannerRing;
    QLabel* m_bannerMessage;
    QWidget* m_details = nullptr;
    QString m_shownDetail;
    QProgressBar* m_loading;
    ReceiptPaperPreview* m_preview;
    QPushButton* m_setUp;
    QPushButton* m_print;
};

// The after-sale form: modal, a click outside does not close it. Completes
// when it closes or its parent goes.
QCoro::Task<void> showReceiptDialog(
    QWidget* parent, ProviderContainer& container, SavedSale sale, std::optional<qint64> cashTenderedMinor);

// Looks a bill of this till up by its number and opens it for reprinting (a
// click outside closes it); a number the till does not hold gets a short
// message in the context's window instead.
QCoro::Task<void> showBillReprint(QWidget* context, ProviderContainer& container, QString invoiceNumber);

} // namespace pos
