/*
 * Translates the till's permissions into the server strings that a session's permission set is
 * searched for. permissionString holds the mapping, and tillPermissionStrings walks it over the
 * whole enum before adding strings that have no enumerator.
 */
#include "features/auth/permission.h"

namespace pos {

QString permissionString(Permission permission)
{
    // Without a default label, a compiler that warns about unhandled enumerators can point out one
    // that has no string yet.
    switch (permission) {
    case Permission::cancelOrders:
        return QStringLiteral("orders:cancel");
    case Permission::discount:
        return QStringLiteral("orders:discount");
    case Permission::refundPayments:
        return QStringLiteral("payments:refund");
    case Permission::takeReturns:
        return QStringLiteral("orders:return");
    case Permission::editSettings:
        return QStringLiteral("terminals:manage");
    case Permission::printLabels:
        return QStringLiteral("barcodes:print");
    case Permission::billBusiness:
        return QStringLiteral("wholesale_till:bill");
    case Permission::onAccount:
        return QStringLiteral("wholesale_till:credit");
    case Permission::viewSalesOrders:
        return QStringLiteral("wholesale:view");
    case Permission::dispatchSalesOrders:
        return QStringLiteral("wholesale:dispatch");
    case Permission::viewPurchases:
        return QStringLiteral("procurement:view");
    case Permission::viewSuppliers:
        return QStringLiteral("suppliers:view");
    case Permission::createSalesOrders:
        return QStringLiteral("wholesale:create");
    case Permission::viewBusinessAccounts:
        return QStringLiteral("customer_accounts:view");
    case Permission::createBusinessAccounts:
        return QStringLiteral("customer_accounts:create");
    case Permission::editBusinessAccounts:
        return QStringLiteral("customer_accounts:update");
    case Permission::receivePayments:
        return QStringLiteral("wholesale:receive_payment");
    case Permission::viewPriceLists:
        return QStringLiteral("price_lists:view");
    }
    // Reached only by a value that no case names, such as Permission(18); the result is a null
    // QString.
    return {};
}

QStringList tillPermissionStrings()
{
    QStringList all;
    // The cast relies on the enumerators running from 0 without gaps: 0 is cancelOrders and 17 is
    // viewPriceLists. An enumerator appended while kPermissionCount stays at 18 would be left out
    // of the list without any error.
    for (int p = 0; p < kPermissionCount; ++p) {
        all.append(permissionString(Permission(p)));
    }
    // Checked by the back-office screens by name (canDo).
    all << QStringLiteral("procurement:create") << QStringLiteral("procurement:approve") << QStringLiteral("procurement:receive")
        << QStringLiteral("procurement:pay") << QStringLiteral("procurement:return") << QStringLiteral("suppliers:create")
        << QStringLiteral("suppliers:update") << QStringLiteral("wholesale:approve") << QStringLiteral("wholesale:cancel");
    return all;
}

} // namespace pos
