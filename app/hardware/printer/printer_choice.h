#pragma once

#include "platform/printer_device.h"

#include <optional>
#include <vector>

namespace pos {

// Name tests, case-insensitive: a printer that makes files or faxes, and
// names that look like a label or a receipt printer. A name may look like
// both kinds.
bool isFilePrinter(const QString& name);
bool looksLikeLabelPrinter(const QString& name);
bool looksLikeReceiptPrinter(const QString& name);

// The printer to use when the user chose none (`printerId` empty): never a
// file or fax printer; one whose name looks like the kind, else the
// default, else the first. A chosen id gives that printer or none, never a
// stand-in.
std::optional<PrinterDevice> pickReceiptPrinter(const std::vector<PrinterDevice>& printers, const QString& printerId);
std::optional<PrinterDevice> pickLabelPrinter(const std::vector<PrinterDevice>& printers, const QString& printerId);

} // namespace pos
