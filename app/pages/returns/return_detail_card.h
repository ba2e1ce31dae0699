#pragma once

#include "models/till_return.h"
#include "widgets/page/detail_card.h"

namespace pos {

// One counter return or exchange in full; it only shows.
class ReturnDetailCard : public DetailCard {
    Q_OBJECT
public:
    explicit ReturnDetailCard(const TillReturn& ret, QWidget* parent = nullptr);
};

} // namespace pos
