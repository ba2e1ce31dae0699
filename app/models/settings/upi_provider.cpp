/*
 * Names the UPI apps for display and lists them in the order the enum declares them.
 */
#include "models/settings/upi_provider.h"

namespace pos {

QString label(UpiProvider value)
{
    switch (value) {
    case UpiProvider::googlePay:
        return QStringLiteral("Google Pay");
    case UpiProvider::phonePe:
        return QStringLiteral("PhonePe");
    case UpiProvider::paytm:
        return QStringLiteral("Paytm");
    case UpiProvider::bhim:
        return QStringLiteral("BHIM");
    case UpiProvider::other:
        return QStringLiteral("Other UPI app");
    }
    return {};
}

// Kept by hand beside the switch above: a new enumerator must be added to both, or it is missing
// from this list.
QList<UpiProvider> allUpiProviders()
{
    return {UpiProvider::googlePay, UpiProvider::phonePe, UpiProvider::paytm, UpiProvider::bhim, UpiProvider::other};
}

} // namespace pos
