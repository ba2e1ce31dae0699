#pragma once

#include "core/providers/provider_container.h"
#include "hardware/printer/label_printer_setup.h"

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
class LabelSizeFields;

// The card in which a manager sets up this till's label printer. It edits a
// draft of the stored set-up, prints a test label, makes the printer
// measure its labels and finds its command language with the draft before
// it is saved, and saves it for this till.
class LabelPrinterPanel : public QWidget {
    Q_OBJECT
public:
    explicit LabelPrinterPanel(ProviderContainer& container, QWidget* parent = nullptr);

    // None until the first change.
    const std::optional<LabelPrinterSetup>& draft() const { return m_draft; }
    // The draft, else the stored set-up: what is shown and acted on.
    LabelPrinterSetup shown() const;
    bool isBusy() const;
    const std::optional<QString>& message() const { return m_message; }
    bool messageOk() const { return m_ok; }

    // How an action ended, as the result line shows it.
    struct Outcome {
        QString message;
        QString detail;
        bool ok = false;
        // The language test sent its labels.
        bool sent = false;
    };

private:
    void set(LabelPrinterSetup next, bool remake = true);
    void say(const QString& text, bool ok, const QString& detail = {});
    void run(std::function<QCoro::Task<Outcome>()> action, std::function<void(const Outcome&)> after = {});
    void save();
    void test();
    void measure();
    void findLanguage();
    void askWhichNumber(LabelPrinterSetup setup);
    void answered(const LabelPrinterSetup& setup, int number);

    void remakeFields();
    QWidget* makeTop(const LabelPrinterSetup& s);
    QWidget* makeDirect(const LabelPrinterSetup& s);
    void showMessage();
    void refresh();

    ProviderContainer& m_container;
    std::optional<LabelPrinterSetup> m_stored;
    std::optional<LabelPrinterSetup> m_draft;
    std::optional<QString> m_message;
    std::optional<QString> m_detail;
    bool m_ok = false;

    ActionRunner* m_runner;
    // The language test's questions; one at a time, never while busy.
    ActionRunner* m_asking;
    QLabel* m_loading;
    QWidget* m_content;
    QLabel* m_status;
    QVBoxLayout* m_column;
    QPointer<QWidget> m_top;
    LabelSizeFields* m_sizeFields = nullptr;
    QLabel* m_driverHint = nullptr;
    QPointer<QWidget> m_direct;
    QPointer<QWidget> m_messageBox;
    QPushButton* m_test;
    QPushButton* m_measure;
    BusyButton* m_save;
    QPointer<QPushButton> m_findLanguage;
    QWidget* m_blankHelp;
    QWidget* m_blankHelpSlot;
};

} // namespace pos
