#pragma once

#include <QSize>
#include <QString>

namespace pos {

// The products page's rules, apart from its widgets.
namespace ProductsRules {

// Side by side (table beside the two cards) from 1150 by 640, both inclusive.
inline constexpr QSize wideFrom{1150, 640};

// What a scan on the page says when its code names no product.
QString unknownCodeText(const QString& code);

// "Showing 21 - 25 of 25 products", or "No products" for none.
QString footerText(int start, int shown, int total);

// A category's share as a whole percent (halves away from zero); 0 for an
// empty catalog.
int sharePercent(qint64 count, qint64 total);

} // namespace ProductsRules

} // namespace pos
