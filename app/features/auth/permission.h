#pragma once

#include <QString>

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

} // namespace pos
