/*
 * Works out the stats row's layout and the page's texts from plain values, with no state kept
 * between calls.
 */
#include "pages/inventory/inventory_rules.h"

namespace pos::InventoryRules {

int tilesPerLine(int width)
{
    if (width >= 900) {
        return 4;
    }
    return width >= 560 ? 2 : 1;
}

int statsRowHeight(int width, int tiles)
{
    const int perLine = tilesPerLine(width);
    // Rounds up: 4 tiles at 2 per line give (4 + 1) / 2 = 2 lines, so the height is 2 * 104 + 16 =
    // 224.
    const int lines = (tiles + perLine - 1) / perLine;
    return lines * tileHeight + (lines - 1) * tileGap;
}

QString withCommas(qint64 value)
{
    const bool negative = value < 0;
    // Digits of the magnitude; the lowest value has no positive twin.
    QString digits = QString::number(value);
    if (negative) {
        digits.remove(0, 1);
    }
    // Works from the right so earlier positions stay valid: 1234567 gets a comma at 4, then at 1;
    // three digits or fewer get none.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3) {
        digits.insert(at, u',');
    }
    return negative ? QStringLiteral("-") + digits : digits;
}

QString movementsEmptyText(bool failed, bool arrived)
{
    if (failed) {
        return QStringLiteral("Movements load when the till is online.");
    }
    return arrived ? QStringLiteral("No movements to show yet.") : QStringLiteral("Loading movements…");
}

QString quantityText(qint64 quantity)
{
    return quantity > 0 ? QStringLiteral("+") + QString::number(quantity) : QString::number(quantity);
}

} // namespace pos::InventoryRules
