#pragma once

#include "models/till_return.h"
#include "widgets/page/detail_card.h"

#include <QColor>

namespace pos {

// One counter return or exchange in full; it only shows.
class ReturnDetailCard : public DetailCard {
    Q_OBJECT
public:
    // `brand` is the shop's primary colour the card is drawn in.
    ReturnDetailCard(const TillReturn& ret, const QColor& brand, QWidget* parent = nullptr);
};

} // namespace pos
