/*
 * Words the stock shortage message; zero and negative counts both read as out of stock.
 */
#include "features/cart_state/stock_exception.h"

namespace pos {

QString StockException::shortfall(const QString& name, qint64 n)
{
    return n > 0 ? QStringLiteral("Only %1 of %2 in stock.").arg(QString::number(n), name)
                 : QStringLiteral("%1 is out of stock.").arg(name);
}

} // namespace pos
