#pragma once

#include "hardware/scanner/scan_read.h"

#include <QCoroTask>
#include <QDialog>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace pos {

class ProviderContainer;

// Reads test scans and explains, check by check, what is wrong with the
// scanner's settings. Object name "scannerTestDialog".
class ScannerTestDialog final : public QDialog {
    Q_OBJECT
public:
    // `scanned`: a code read in the no-scanner dialog, shown until the first
    // test scan.
    ScannerTestDialog(ProviderContainer& container, std::optional<QString> scanned, QWidget* parent = nullptr);

    bool isLooking() const { return m_looking; }

signals:
    // A test scan has been looked up and shown.
    void readShown();

private:
    QCoro::Task<void> onRead(ScanRead read);
    void refresh();

    ProviderContainer& m_container;
    std::optional<QString> m_code;
    std::optional<ScanRead> m_read;
    bool m_looking = false;
    std::optional<QString> m_product;
    quint64 m_generation = 0;

    QLabel* m_icon;
    QLabel* m_prompt;
    QLabel* m_help;
    QLabel* m_readLabel;
    QLabel* m_note;
    QWidget* m_checks = nullptr;
    QVBoxLayout* m_checksSlot;
};

// Opens the test dialog over `parent` and completes when it closes or
// `parent` goes.
QCoro::Task<void> openScannerTestDialog(QWidget* parent, ProviderContainer& container, std::optional<QString> scanned);

} // namespace pos
