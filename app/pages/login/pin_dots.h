#pragma once

#include <QWidget>

namespace pos {

// Six PIN dots: the entered ones filled with the brand colour.
class PinDots : public QWidget {
    Q_OBJECT
public:
    explicit PinDots(QWidget* parent = nullptr);

    void setFilled(int count);
    int filled() const { return m_filled; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_filled = 0;
};

} // namespace pos
