#pragma once

#include "core/db/tables/terminal_configs.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace pos {

// The shop block of a bill. Optional texts are trimmed and absent rather
// than blank.
struct ReceiptSeller {
    QString name; // legal name, else trading name; empty on an unpaired till
    std::optional<QString> branchName;
    QStringList addressLines; // street lines, "city - pincode", state
    std::optional<QString> phone;
    std::optional<QString> email;
    std::optional<QString> gstin; // upper case; its presence makes the bill a tax invoice
    std::optional<QString> stateName; // as typed in the branch details
    std::optional<QString> receiptHeader;
    std::optional<QString> receiptFooter;
    std::optional<QString> logoPath; // the cached shop logo

    // The shop block of the terminal row; an empty block without a row.
    // Throws RecordFormatException when the row's branch details are not a
    // JSON object: a bill must not print without its seller.
    static ReceiptSeller fromTerminal(const std::optional<TerminalConfig>& terminal);

    friend bool operator==(const ReceiptSeller&, const ReceiptSeller&) = default;
};

} // namespace pos
