#pragma once

#include <QWidget>

namespace pos {

// A placeholder area: the full width at a given height, its child centred,
// framed by a dashed rounded outline in the brand primary.
class DashedBox : public QWidget {
    Q_OBJECT
public:
    DashedBox(QWidget* child, int height, QWidget* parent = nullptr);

    QColor outlineColor() const { return m_color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
};

} // namespace pos
