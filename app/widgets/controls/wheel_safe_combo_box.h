#pragma once

#include <QComboBox>

namespace pos {

// A drop-down list that changes only when opened or focused: a mouse wheel
// passing over it on its way down a scrolling form scrolls the form and
// leaves the choice alone.
class WheelSafeComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit WheelSafeComboBox(QWidget* parent = nullptr);

protected:
    void wheelEvent(QWheelEvent* event) override;
};

} // namespace pos
