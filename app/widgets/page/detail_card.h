#pragma once

#include "widgets/cards/app_card.h"

#include <QList>

class QScrollArea;

namespace pos {

// The card of the selected record: its title, its actions wrapping under
// it, then its lines (KeyValueRow, notes, tables) stretched to the width;
// the body scrolls when it is taller than the card.
class DetailCard : public AppCard {
    Q_OBJECT
public:
    struct Params {
        QString title{};
        QWidget* titleAside = nullptr; // optional: a status pill beside the title
        QList<QWidget*> children{}; // the card takes them
        QList<QWidget*> actions{}; // may be empty
    };

    explicit DetailCard(const Params& params, QWidget* parent = nullptr);

    QScrollArea* scrollArea() const { return m_scroll; }

private:
    QScrollArea* m_scroll;
};

// The back-office pages' name for it.
using BackOfficeDetail = DetailCard;

} // namespace pos
