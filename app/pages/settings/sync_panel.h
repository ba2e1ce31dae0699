#pragma once

#include "pages/settings/sync_log_card.h"

#include <QWidget>

namespace pos {

class ProviderContainer;

// The sync section's body: the sync form above the sync log, filling the
// height it is given (11 : 9).
class SyncPanel : public QWidget {
    Q_OBJECT
public:
    SyncPanel(ProviderContainer& container, BillReprint reprint, QWidget* parent = nullptr);
};

} // namespace pos
