#pragma once

#include "core/providers/provider_container.h"
#include "hardware/printer/label_printer_setup.h"

#include "widgets/settings/printer_panel_frame.h"

#include <QCoroTask>
#include <QPointer>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace pos {

class ActionRunner;
class LabelSizeFields;

// The card in which a manager sets up this till's label printer. It edits a
// draft of the stored set-up, prints a test label, makes the printer
// measure its labels and finds its command language with the draft before
// it is saved, and saves it for this till.
class LabelPrinterPanel : public PrinterPanelFrame {
    Q_OBJECT
public:
    explicit LabelPrinterPanel(ProviderContainer& container, QWidget* parent = nullptr);

    // None until the first change.
    const std::optional<LabelPrinterSetup>& draft() const { return m_draft; }
    // The draft, else the stored set-up: what is shown and acted on.
    LabelPrinterSetup shown() const;
    bool isBusy() const;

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
    void refresh();

    ProviderContainer& m_container;
    std::optional<LabelPrinterSetup> m_stored;
    std::optional<LabelPrinterSetup> m_draft;

    ActionRunner* m_runner;
    // The language test's questions; one at a time, never while busy.
    ActionRunner* m_asking;
    QWidget* m_topSlot;
    QPointer<QWidget> m_top;
    LabelSizeFields* m_sizeFields = nullptr;
    QLabel* m_driverHint = nullptr;
    QWidget* m_directSlot;
    QPointer<QWidget> m_direct;
    QPushButton* m_test;
    QPushButton* m_measure;
    QPointer<QPushButton> m_findLanguage;
    QWidget* m_blankHelp;
    QWidget* m_blankHelpSlot;
};

} // namespace pos
