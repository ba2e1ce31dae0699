#pragma once

#include "core/providers/provider_container.h"
#include "features/receipts/receipt_seller.h"
#include "hardware/printer/receipt_printer_setup.h"

#include "widgets/settings/printer_panel_frame.h"

#include <QCoroTask>
#include <QPointer>
#include <functional>
#include <optional>

class QPushButton;
class QVBoxLayout;

namespace pos {

class ActionRunner;

// The card in which a manager sets up how this till prints bills. It edits
// a draft of the stored set-up, prints a test bill and opens the drawer
// with the draft before it is saved, and saves it for this till.
class ReceiptPrinterPanel : public PrinterPanelFrame {
    Q_OBJECT
public:
    explicit ReceiptPrinterPanel(ProviderContainer& container, QWidget* parent = nullptr);

    // None until the first change.
    const std::optional<ReceiptPrinterSetup>& draft() const { return m_draft; }
    // The draft, else the stored set-up: what is shown and acted on.
    ReceiptPrinterSetup shown() const;
    bool isBusy() const;

    // How an action ended, as the result line shows it.
    struct Outcome {
        QString message;
        QString detail;
        bool ok = false;
        // The set-up a save stored.
        std::optional<ReceiptPrinterSetup> saved;
    };

private:
    void set(ReceiptPrinterSetup next, bool remake = true);
    void run(std::function<QCoro::Task<Outcome>()> action);
    void save();
    void drawer();
    void test();

    void remakeFields();
    QWidget* makeFields(const ReceiptPrinterSetup& s);
    QWidget* makePrinterRow(const ReceiptPrinterSetup& s);
    void refresh();

    ProviderContainer& m_container;
    std::optional<ReceiptPrinterSetup> m_stored;
    ReceiptSeller m_seller;
    std::optional<ReceiptPrinterSetup> m_draft;

    ActionRunner* m_runner;
    // Fields and the result line; they scroll, the buttons stay in sight.
    QVBoxLayout* m_body;
    QPointer<QWidget> m_fields;
    QPushButton* m_test;
    QPushButton* m_drawer;
};

} // namespace pos
