#pragma once

#include <QString>

namespace pos {

// An amount of paise in Indian English words for the bill:
// 10500050 gives "Rupees One Lakh Five Thousand and Fifty Paise Only",
// -150 gives "Minus Rupees One and Fifty Paise Only".
QString rupeesInWords(qint64 minor);

} // namespace pos
