#pragma once

#include "hardware/printer/label_job.h"
#include "hardware/printer/label_size.h"

#include <QList>
#include <QRect>
#include <QWidget>

class QLabel;

namespace pos {

// One label drawn on screen with the geometry the label printer uses, so
// the cashier sees where the shop name, product, barcode and price land.
class LabelPreview : public QWidget {
    Q_OBJECT
public:
    // Logical pixels per printer dot at full size.
    static constexpr double kPxPerDot = 0.625;

    // One line of text on the label, in dots; `points` is its size at full
    // scale.
    struct TextItem {
        QString text;
        QRect box;
        double points = 0;
        int weight = 400;
    };
    struct Face {
        QSize dots;
        QList<TextItem> texts;
        QString barcode;
        QRect bars;
    };
    // Where everything stands on the label.
    static Face faceOf(const QString& storeName, const LabelSize& size, const LabelLine& line);

    LabelPreview(const QString& storeName, const LabelSize& size, const LabelLine& line, QWidget* parent = nullptr);

    const Face& face() const { return m_face; }

private:
    Face m_face;
};

} // namespace pos
