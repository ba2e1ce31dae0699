#include "features/navigation/app_route.h"

namespace pos {

QString navSectionLabel(NavSection section)
{
    switch (section) {
    case NavSection::sell:
        return QStringLiteral("Sell");
    case NavSection::wholesale:
        return QStringLiteral("Wholesale");
    case NavSection::purchasing:
        return QStringLiteral("Purchasing");
    case NavSection::stock:
        return QStringLiteral("Stock");
    case NavSection::none:
        break;
    }
    return {};
}

namespace {

struct RouteInfo {
    const char* key;
    const char* label;
    NavSection section;
};

RouteInfo infoOf(AppRoute route)
{
    switch (route) {
    case AppRoute::dashboard:
        return { "dashboard", "Dashboard", NavSection::sell };
    case AppRoute::billing:
        return { "billing", "Billing", NavSection::sell };
    case AppRoute::products:
        return { "products", "Products", NavSection::sell };
    case AppRoute::labels:
        return { "labels", "Barcode Labels", NavSection::sell };
    case AppRoute::customers:
        return { "customers", "Customers", NavSection::sell };
    case AppRoute::sales:
        return { "sales", "Sales", NavSection::sell };
    case AppRoute::returns:
        return { "returns", "Returns", NavSection::sell };
    case AppRoute::salesOrders:
        return { "salesOrders", "Sales Orders", NavSection::wholesale };
    case AppRoute::businessCustomers:
        return { "businessCustomers", "Business Customers", NavSection::wholesale };
    case AppRoute::wholesaleInvoices:
        return { "wholesaleInvoices", "Invoices", NavSection::wholesale };
    case AppRoute::paymentsReceived:
        return { "paymentsReceived", "Payments Received", NavSection::wholesale };
    case AppRoute::priceLists:
        return { "priceLists", "Price Lists", NavSection::wholesale };
    case AppRoute::purchases:
        return { "purchases", "Purchase Orders", NavSection::purchasing };
    case AppRoute::supplierBills:
        return { "supplierBills", "Bills & Payments", NavSection::purchasing };
    case AppRoute::suppliers:
        return { "suppliers", "Suppliers", NavSection::purchasing };
    case AppRoute::inventory:
        return { "inventory", "Inventory", NavSection::stock };
    case AppRoute::reports:
        return { "reports", "Reports", NavSection::none };
    case AppRoute::settings:
        return { "settings", "Settings", NavSection::none };
    }
    return { "dashboard", "Dashboard", NavSection::sell };
}

} // namespace

QString appRouteLabel(AppRoute route)
{
    return QString::fromUtf8(infoOf(route).label);
}

NavSection appRouteSection(AppRoute route)
{
    return infoOf(route).section;
}

QString appRouteKey(AppRoute route)
{
    return QString::fromLatin1(infoOf(route).key);
}

const Provider<AppRouteNotifier> appRouteProvider {
    "appRouteProvider",
    [](ProviderContainer&) { return std::make_shared<AppRouteNotifier>(); },
};

} // namespace pos
