#pragma once

#include <QString>

namespace pos {

// The kinds the returns page lists; a till tab's key is the kind of the
// returns it shows.
enum class ReturnsTab { salesReturn, exchange, purchaseReturn };

// The tab whose key is `key`; any other text, an empty one too, gives
// salesReturn.
ReturnsTab returnsTabOf(const QString& key);

QString key(ReturnsTab tab);
QString label(ReturnsTab tab);
QString icon(ReturnsTab tab);

} // namespace pos
