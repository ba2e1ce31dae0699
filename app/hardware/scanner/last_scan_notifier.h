#pragma once

#include "core/providers/notifier.h"
#include "core/providers/provider_container.h"

#include <QString>
#include <optional>

namespace pos {

// The most recent code read by any scan listener in this run of the app.
class LastScanNotifier final : public StateNotifier<std::optional<QString>> {
    Q_OBJECT
public:
    void scanned(const QString& code) { setState(code); }
};

// Lives for the whole run; never reset.
extern const Provider<LastScanNotifier> lastScanProvider;

} // namespace pos
