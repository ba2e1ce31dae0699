#pragma once

#include "widgets/cards/app_card.h"

#include <QIcon>
#include <QList>
#include <QRect>

namespace pos {

// One fact in an insight card's grid.
struct InsightFeature {
    QIcon icon;
    QString title;
    QString detail;
};

// A state (the dashboard's connection and sync) with a headline, an
// explanation and a grid of facts. The icon and badge stay green whatever
// they say: the caller tells the state by its texts and icon.
class InsightCard : public AppCard {
    Q_OBJECT
public:
    struct Params {
        QIcon icon;
        QString title;
        QString badge;
        QString headline;
        QString message;
        QList<InsightFeature> features;
    };

    explicit InsightCard(const Params& params, QWidget* parent = nullptr);

    // Where tile `index` stands in a grid `width` wide: two to a row, 8 apart
    // across and down, each 2.6 times as wide as tall.
    static QRect featureTileRect(int index, int width);
};

} // namespace pos
