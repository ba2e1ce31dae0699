#pragma once

#include <QLabel>

namespace pos {

// One line of text cut with an ellipsis when its space is short; the whole
// text stays in text() and the tooltip-free label still reports it.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(const QString& text = {}, QWidget* parent = nullptr);

    void setFullText(const QString& text);
    QString fullText() const { return m_full; }
    // Whether the shown text is cut.
    bool isElided() const { return QLabel::text() != m_full; }

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refit();

    QString m_full;
};

} // namespace pos
