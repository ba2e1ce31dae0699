#pragma once

#include "core/providers/fetch_notifier.h"
#include "core/providers/provider_container.h"
#include "hardware/printer/printing_gateway.h"

namespace pos {

// The configured label printer's status, looked up again whenever the label
// printer is rebuilt (its setup changed) and when a screen refreshes it.
using PrinterStatusNotifier = FetchNotifier<PrinterStatus>;

// Dropped when no screen watches it.
extern const Provider<PrinterStatusNotifier> printerStatusProvider;

} // namespace pos
