#pragma once

#include "features/receipts/receipt_item.h"

#include <QList>
#include <QWidget>

namespace pos {

// The laid-out receipt drawn as a strip of paper, line for line as the
// roll printer prints it. The paper keeps its size where there is room and
// shrinks evenly where there is not, anchored at the top centre.
class ReceiptPaperPreview : public QWidget {
    Q_OBJECT
public:
    explicit ReceiptPaperPreview(QWidget* parent = nullptr);

    // `chars` is the width the items were laid out for.
    void setItems(QList<RItem> items, int chars);

    // Logical pixels of the unscaled paper.
    static double paperWidth(int chars);
    double paperHeight() const;
    // The paper's scale in a space: down to fit, never up.
    static double fitScale(QSizeF paper, QSizeF space);
    double scale() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<RItem> m_items;
    int m_chars = 32;
};

} // namespace pos
