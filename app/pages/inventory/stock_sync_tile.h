#pragma once

#include <QFrame>

namespace pos {

// The inventory header's tile: stock follows the website's orders. It
// says the same at all times and has no action.
class StockSyncTile : public QFrame {
    Q_OBJECT
public:
    explicit StockSyncTile(QWidget* parent = nullptr);

    static constexpr int tileWidth = 440;
};

} // namespace pos
