#pragma once

#include <QSize>
#include <QString>

namespace pos {

// The inventory page's rules, apart from its widgets.
namespace InventoryRules {

// Side by side (table beside filters and movements) from 1150 by 860.
inline constexpr QSize wideFrom{1150, 860};

// The stats row: 4 tiles a line from 900, 2 from 560, else 1.
int tilesPerLine(int width);
inline constexpr int tileHeight = 104;
inline constexpr int tileGap = 16;
// The row's height for its width.
int statsRowHeight(int width, int tiles = 4);

// Plain thousands grouping, unlike money: 1234567 reads 1,234,567.
QString withCommas(qint64 value);

// What the movement card says with no movements in hand.
QString movementsEmptyText(bool failed, bool arrived);

// A movement's quantity: "+3" above 0, else the number with its own sign;
// only a positive one is green.
QString quantityText(qint64 quantity);
inline bool quantityIsIn(qint64 quantity) { return quantity > 0; }

} // namespace InventoryRules

} // namespace pos
