#pragma once

#include <QColor>
#include <QWidget>
#include <optional>

namespace pos {

// A square badge (circle or rounded square) with a person's initials,
// tinted in the given colour or the brand primary.
class InitialsAvatar : public QWidget {
    Q_OBJECT
public:
    InitialsAvatar(
        const QString& initials, int size, bool circle, std::optional<QColor> color = std::nullopt, QWidget* parent = nullptr);

    QString initials() const { return m_initials; }
    QColor color() const { return m_color; }

    // The shape's geometry for a given size.
    static double fontSizeFor(double size) { return 0.34 * size; }
    static double cornerRadiusFor(double size) { return 0.22 * size; }
    static constexpr double backgroundAlpha = 0.14;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_initials;
    bool m_circle;
    QColor m_color;
};

} // namespace pos
