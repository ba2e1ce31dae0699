#pragma once

#include "core/providers/provider_container.h"
#include "features/receipts/receipt_seller.h"
#include "hardware/printer/receipt_printer_setup.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace pos {

class ActionRunner;
class BusyButton;

// The card in which a manager sets up how this till prints bills. It edits
// a draft of the stored set-up, prints a test bill and opens the drawer
// with the draft before it is saved, and saves it for this till.
class ReceiptPrinterPanel : public QWidget {
    Q_OBJECT
public:
    explicit ReceiptPrinterPanel(ProviderContainer& container, QWidget* parent = nullptr);

    // None until the first change.
    const std::optional<ReceiptPrinterSetup>& draft() const { return m_draft; }
    // The draft, else the stored set-up: what is shown and acted on.
    ReceiptPrinterSetup shown() const;
    bool isBusy() const;
    const std::optional<QString>& message() const { return m_message; }
    bool messageOk() const { return m_ok; }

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
    void say(const QString& text);
    void run(std::function<QCoro::Task<Outcome>()> action);
    void save();
    void drawer();
    void test();

    void remakeFields();
    QWidget* makeFields(const ReceiptPrinterSetup& s);
    QWidget* makePrinterRow(const ReceiptPrinterSetup& s);
    void showMessage();
    void refresh();

    ProviderContainer& m_container;
    std::optional<ReceiptPrinterSetup> m_stored;
    ReceiptSeller m_seller;
    std::optional<ReceiptPrinterSetup> m_draft;
    std::optional<QString> m_message;
    std::optional<QString> m_detail;
    bool m_ok = false;

    ActionRunner* m_runner;
    QLabel* m_loading;
    QWidget* m_content;
    QLabel* m_status;
    QVBoxLayout* m_column;
    // Fields and the result line; they scroll, the buttons stay in sight.
    QVBoxLayout* m_body;
    QPointer<QWidget> m_fields;
    QPointer<QWidget> m_messageBox;
    QPushButton* m_test;
    QPushButton* m_drawer;
    BusyButton* m_save;
};

} // namespace pos
