#include "shell/route_pages.h"

#include "pages/billing/billing_page.h"
#include "pages/placeholder/coming_later_page.h"

namespace pos {

AppIcon routeIcon(AppRoute route)
{
    switch (route) {
    case AppRoute::dashboard:
        return AppIcon::dashboard;
    case AppRoute::billing:
        return AppIcon::cart;
    case AppRoute::products:
        return AppIcon::box;
    case AppRoute::labels:
        return AppIcon::qrCode;
    case AppRoute::customers:
        return AppIcon::people;
    case AppRoute::sales:
        return AppIcon::posTerminal;
    case AppRoute::returns:
        return AppIcon::clipboardReturn;
    case AppRoute::salesOrders:
        return AppIcon::clipboard;
    case AppRoute::businessCustomers:
        return AppIcon::store;
    case AppRoute::wholesaleInvoices:
        return AppIcon::invoice;
    case AppRoute::paymentsReceived:
        return AppIcon::payments;
    case AppRoute::priceLists:
        return AppIcon::priceTag;
    case AppRoute::purchases:
        return AppIcon::document;
    case AppRoute::supplierBills:
        return AppIcon::longReceipt;
    case AppRoute::suppliers:
        return AppIcon::lorry;
    case AppRoute::inventory:
        return AppIcon::inventory;
    case AppRoute::reports:
        return AppIcon::barChart;
    case AppRoute::settings:
        return AppIcon::gear;
    }
    return AppIcon::dashboard;
}

QWidget* makeRoutePage(AppRoute route, ProviderContainer& container)
{
    QWidget* page = nullptr;
    switch (route) {
    case AppRoute::billing:
        page = new BillingPage(container);
        break;
    default:
        // The settings page opens at the business profile once it exists.
        page = new ComingLaterPage(appRouteLabel(route));
        break;
    }
    page->setProperty("route", appRouteKey(route));
    return page;
}

} // namespace pos
