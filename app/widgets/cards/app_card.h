#pragma once

#include "theme/app_colors.h"

#include <QColor>
#include <QMargins>
#include <QWidget>

namespace pos {

// A card: rounded corners of 14, a one-pixel border, one child inside the
// given insets. White with the neutral border unless a card says otherwise.
class AppCard : public QWidget {
    Q_OBJECT
public:
    explicit AppCard(QWidget* child = nullptr, QMargins insets = {16, 16, 16, 16}, QColor color = AppColors::card(),
        QColor borderColor = AppColors::border(), QWidget* parent = nullptr);

    // Replaces the child (the old one is deleted).
    void setChild(QWidget* child);
    QWidget* child() const { return m_child; }
    QMargins insets() const { return m_insets; }
    // The width the child gets.
    int contentWidth() const;

    static constexpr double cornerRadius = 14;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_child = nullptr;
    QMargins m_insets;
    QColor m_color;
    QColor m_border;
};

} // namespace pos
