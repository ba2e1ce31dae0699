#pragma once

#include <QWidget>

namespace pos {

// One line of text drawn at its style's size, or scaled down (never up) to
// fit the width, anchored at the left: a long figure shrinks instead of
// being cut.
class FitLabel : public QWidget {
    Q_OBJECT
public:
    explicit FitLabel(const QString& text, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    // Where the line sits across the width (left unless told).
    void setAlignment(Qt::Alignment horizontal);
    // The factor the text is drawn at now (1 when it fits).
    double scale() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    Qt::Alignment m_alignment = Qt::AlignLeft;
};

} // namespace pos
