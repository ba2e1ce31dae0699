#pragma once

#include <QString>
#include <QStringList>

namespace pos {

// The till's permissions, each standing for one server permission string.
enum class Permission {
    cancelOrders,
    discount,
    refundPayments,
    takeReturns,
    editSettings,
    printLabels,
    billBusiness,
    onAccount,
    viewSalesOrders,
    dispatchSalesOrders,
    viewPurchases,
    viewSuppliers,
    // Back office.
    createSalesOrders,
    viewBusinessAccounts,
    createBusinessAccounts,
    editBusinessAccounts,
    receivePayments,
    viewPriceLists,
};

inline constexpr int kPermissionCount = 18;

// The backend's string for a permission ("orders:discount").
QString permissionString(Permission permission);

// Every permission string the till checks anywhere: those of the enum and
// the back-office screens' own ("procurement:approve"). A role that should
// see all of the till holds all of these.
QStringList tillPermissionStrings();

} // namespace pos
