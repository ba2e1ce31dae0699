#pragma once

#include <QLabel>

namespace pos {

// A hand-held scanner aiming at a barcode label, its cable unplugged: the
// picture of the no-scanner dialog, 220 by 150, painted once.
class ScannerArt final : public QLabel {
    Q_OBJECT
public:
    explicit ScannerArt(QWidget* parent = nullptr);
};

} // namespace pos
