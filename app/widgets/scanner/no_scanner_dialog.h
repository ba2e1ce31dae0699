#pragma once

#include "widgets/scanner/scanner_check.h"

#include <QCoroTask>
#include <QDialog>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace pos {

class FormError;

class ProviderContainer;
struct ScannerDevice;

// Says no scanner was found and waits for one: Retry searches again, a scan
// of any barcode proves one works, or the cashier carries on without.
// Object name "noScannerDialog".
class NoScannerDialog final : public QDialog {
    Q_OBJECT
public:
    NoScannerDialog(ProviderContainer& container, std::optional<QString> preferredId, QWidget* parent = nullptr);

    // What the dialog closed with; (false, none) until then.
    ScannerCheckResult result() const { return m_result; }

    bool isChecking() const { return m_checking; }
    std::optional<QString> message() const { return m_message; }
    std::optional<QString> facts() const { return m_facts; }

private:
    QCoro::Task<void> retry();
    void found(const std::optional<ScannerDevice>& device, const std::optional<QString>& code);
    void continueWithout();
    void finish(ScannerCheckResult result);
    void refresh();

    ProviderContainer& m_container;
    std::optional<QString> m_preferredId;
    bool m_checking = false;
    bool m_finished = false;
    std::optional<QString> m_message;
    std::optional<QString> m_facts;
    ScannerCheckResult m_result;

    FormError* m_messageLabel;
    QWidget* m_factsBox = nullptr;
    QVBoxLayout* m_factsSlot;
    QPushButton* m_retry;
    QPushButton* m_continue;
    QProgressBar* m_spinner;
};

// Opens the dialog over `parent` (modal, no nested event loop) and completes
// with what it closes with, or (false, none) when closed otherwise or when
// `parent` goes.
QCoro::Task<ScannerCheckResult> showNoScannerDialog(
    QWidget* parent, ProviderContainer& container, std::optional<QString> preferredId);

} // namespace pos
