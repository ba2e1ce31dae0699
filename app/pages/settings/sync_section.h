#pragma once

#include <QWidget>

namespace pos {

class ProviderContainer;

// The sync switches (kept in memory only: the sync loop keeps its own
// schedule), the till's connection facts and "Sync now".
class SyncSection : public QWidget {
    Q_OBJECT
public:
    explicit SyncSection(ProviderContainer& container, QWidget* parent = nullptr);
};

} // namespace pos
