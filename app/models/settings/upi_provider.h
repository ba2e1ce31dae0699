#pragma once

#include <QList>
#include <QString>

namespace pos {

// The UPI app the shop takes payments in.
enum class UpiProvider { googlePay, phonePe, paytm, bhim, other };

QString label(UpiProvider value);
QList<UpiProvider> allUpiProviders();

} // namespace pos
