#pragma once

#include <QString>

namespace pos::hardware_action {

// The words written in the action column of the device log. The column is
// free text; these are the ones the till writes, kept in one place so the
// log reads the same whoever writes it.

// Barcode scanner
inline const QString scannerCheck = QStringLiteral("scanner_check");
inline const QString scannerTest = QStringLiteral("scanner_test");
inline const QString noMatch = QStringLiteral("no_match");
inline const QString doubleRead = QStringLiteral("double_read");
inline const QString list = QStringLiteral("list");

// Receipt and label printers
inline const QString print = QStringLiteral("print");
inline const QString reprint = QStringLiteral("reprint");
inline const QString testBill = QStringLiteral("test_bill");
inline const QString drawer = QStringLiteral("drawer");
inline const QString saveSetup = QStringLiteral("save_setup");
inline const QString testLabel = QStringLiteral("test_label");
inline const QString calibrate = QStringLiteral("calibrate");
inline const QString languageTest = QStringLiteral("language_test");

} // namespace pos::hardware_action
