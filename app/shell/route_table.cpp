/*
 * Holds one constant row per route and answers lookups on it. The guards and page makers come
 * first because the rows store their addresses, and the lookups at the end all go through
 * routeEntry(). A guard looks at the session's rights alone; the module a route depends on is a
 * separate column, so a caller has to check both. Nothing here changes at run time, so the
 * returned references stay valid for the whole program.
 */
#include "shell/route_table.h"

#include "features/auth/permitted.h"
#include "pages/billing/billing_page.h"
#include "pages/customers/customers_page.h"
#include "pages/purchases/purchases_page.h"
#include "pages/purchases/supplier_bills_page.h"
#include "pages/purchases/suppliers_page.h"
#include "pages/billing/new_return_dialog.h"
#include "pages/reports/reports_page.h"
#include "pages/returns/returns_page.h"
#include "pages/sales/sales_page.h"
#include "pages/dashboard/dashboard_page.h"
#include "pages/billing/receipt_dialog.h"
#include "pages/settings/settings_page.h"
#include "shell/idle_lock.h"
#include "pages/sales_orders/sales_orders_page.h"
#include "pages/labels/barcode_labels_page.h"
#include "pages/wholesale/business_customers_page.h"
#include "pages/wholesale/price_lists_page.h"
#include "pages/wholesale/server_list_page.h"
#include "pages/products/products_page.h"
#include "pages/inventory/inventory_page.h"

namespace pos {

namespace {

// Settings is pinned apart and never counted as a list entry.
bool pinned(const Session*) { return false; }

// The sidebar uses this same right to decide whether to follow label requests, so a change here
// needs the same change there, or the entry and its badge count drift apart.
bool mayPrintLabels(const Session* s) { return permitted(s, Permission::printLabels); }

// Any one of the three rights is enough: a cashier who may dispatch orders but has no viewing
// right still gets the entry.
bool maySeeSalesOrders(const Session* s)
{
    return permitted(s, Permission::viewSalesOrders) || permitted(s, Permission::dispatchSalesOrders)
        || permitted(s, Permission::createSalesOrders);
}

bool maySeeBusinessCustomers(const Session* s) { return permitted(s, Permission::viewBusinessAccounts); }

// Invoices have no right of their own here; they follow the right to view sales orders, which also
// opens sales orders, payments received and price lists.
bool maySeeInvoices(const Session* s) { return permitted(s, Permission::viewSalesOrders); }

// Taking payments is enough by itself, so a cashier without the right to view sales orders can
// still reach this page.
bool maySeePaymentsReceived(const Session* s)
{
    return permitted(s, Permission::viewSalesOrders) || permitted(s, Permission::receivePayments);
}

bool maySeePriceLists(const Session* s)
{
    return permitted(s, Permission::viewPriceLists) || permitted(s, Permission::viewSalesOrders);
}

// Serves two rows, purchase orders and supplier bills, so tightening it hides both.
bool maySeePurchases(const Session* s) { return permitted(s, Permission::viewPurchases); }

bool maySeeSuppliers(const Session* s) { return permitted(s, Permission::viewSuppliers); }

// The table stores plain function pointers of one signature, so a constructor needs a small
// wrapper such as this. The page is created without a parent, and the caller must put it in a
// layout or otherwise take ownership.
QWidget* billingPage(ProviderContainer& container) { return new BillingPage(container); }

QWidget* customersPage(ProviderContainer& container) { return new CustomersPage(container); }
QWidget* reportsPage(ProviderContainer& container) { return new ReportsPage(container); }
QWidget* dashboardPage(ProviderContainer& container) { return new DashboardPage(container); }
// Settings takes more than the container: the reprint action and the idle limit are handed in as
// parameters, which keeps the choice of dialog and lock here with the table.
QWidget* settingsPage(ProviderContainer& container)
{
    SettingsPage::Params params;
    // The container is captured by reference and used when a reprint is asked for, long after this
    // function has returned, so it must outlive the page.
    params.reprint
        = [&container](QWidget* context, QString number) { return showBillReprint(context, container, std::move(number)); };
    params.idleLimit = IdleLock::idleLimit;
    return new SettingsPage(container, std::move(params));
}
QWidget* purchasesPage(ProviderContainer& container) { return new PurchasesPage(container); }
QWidget* suppliersPage(ProviderContainer& container) { return new SuppliersPage(container); }
QWidget* supplierBillsPage(ProviderContainer& container) { return new SupplierBillsPage(container); }
QWidget* salesOrdersPage(ProviderContainer& container) { return new SalesOrdersPage(container); }
QWidget* labelsPage(ProviderContainer& container) { return new BarcodeLabelsPage(container); }
QWidget* salesPage(ProviderContainer& container) { return new SalesPage(container); }
QWidget* businessCustomersPage(ProviderContainer& container) { return new BusinessCustomersPage(container); }
QWidget* wholesaleInvoicesPage(ProviderContainer& container) { return new WholesaleInvoicesPage(container); }
QWidget* paymentsReceivedPage(ProviderContainer& container) { return new PaymentsReceivedPage(container); }
QWidget* priceListsPage(ProviderContainer& container) { return new PriceListsPage(container); }
QWidget* productsPage(ProviderContainer& container) { return new ProductsPage(container); }
QWidget* inventoryPage(ProviderContainer& container) { return new InventoryPage(container); }
// The return dialog belongs to billing; the returns page opens the same one.
QWidget* returnsPage(ProviderContainer& container) { return new ReturnsPage(container, showNewReturnDialog); }

using S = NavSection;
using M = RouteModule;
using R = AppRoute;

// The row order is the order callers see. The columns are route, key, label, section, icon, guard,
// module, refresh on enter and page. The size 18 also stands in the header and in routeTable(), so
// a new route means changing all of them: too many rows do not compile, but too few leave zeroed
// rows at the end with null key and label. For example, labels has a guard and no module
// condition, while inventory has a module and no guard.
const std::array<RouteEntry, 18> kRoutes{{
    {R::dashboard, "dashboard", "Dashboard", S::sell, AppIcon::dashboard, nullptr, M::always, false, dashboardPage},
    {R::billing, "billing", "Billing", S::sell, AppIcon::cart, nullptr, M::always, true, billingPage},
    {R::products, "products", "Products", S::sell, AppIcon::box, nullptr, M::always, true, productsPage},
    {R::labels, "labels", "Barcode Labels", S::sell, AppIcon::qrCode, mayPrintLabels, M::always, true, labelsPage},
    {R::customers, "customers", "Customers", S::sell, AppIcon::people, nullptr, M::always, false, customersPage},
    {R::sales, "sales", "Sales", S::sell, AppIcon::posTerminal, nullptr, M::always, false, salesPage},
    {R::returns, "returns", "Returns", S::sell, AppIcon::clipboardReturn, nullptr, M::always, false, returnsPage},
    {R::salesOrders, "salesOrders", "Sales Orders", S::wholesale, AppIcon::clipboard, maySeeSalesOrders, M::wholesale, false,
        salesOrdersPage},
    {R::businessCustomers, "businessCustomers", "Business Customers", S::wholesale, AppIcon::store, maySeeBusinessCustomers,
        M::wholesale, false, businessCustomersPage},
    {R::wholesaleInvoices, "wholesaleInvoices", "Invoices", S::wholesale, AppIcon::invoice, maySeeInvoices, M::wholesale, false,
        wholesaleInvoicesPage},
    {R::paymentsReceived, "paymentsReceived", "Payments Received", S::wholesale, AppIcon::payments, maySeePaymentsReceived,
        M::wholesale, false, paymentsReceivedPage},
    {R::priceLists, "priceLists", "Price Lists", S::wholesale, AppIcon::priceTag, maySeePriceLists, M::wholesale, false, priceListsPage},
    {R::purchases, "purchases", "Purchase Orders", S::purchasing, AppIcon::document, maySeePurchases, M::procurement, false,
        purchasesPage},
    {R::supplierBills, "supplierBills", "Bills & Payments", S::purchasing, AppIcon::longReceipt, maySeePurchases, M::procurement,
        false, supplierBillsPage},
    {R::suppliers, "suppliers", "Suppliers", S::purchasing, AppIcon::lorry, maySeeSuppliers, M::procurement, false,
        suppliersPage},
    {R::inventory, "inventory", "Inventory", S::stock, AppIcon::inventory, nullptr, M::inventory, true, inventoryPage},
    {R::reports, "reports", "Reports", S::none, AppIcon::barChart, nullptr, M::always, false, reportsPage},
    {R::settings, "settings", "Settings", S::none, AppIcon::gear, pinned, M::always, false, settingsPage},
}};

} // namespace

// The switch has no default, so a compiler that warns about unhandled enum values can point at a
// section added later. Until it gets a case, such a section ends at the empty string, just as none
// does.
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

// Returns the table itself, not a copy, so pointers and references to its rows can be kept.
const std::array<RouteEntry, 18>& routeTable() { return kRoutes; }

// A linear search, which is cheap for 18 rows and does not depend on the enum's numbering. The
// result is a reference and is there for every input, so callers need no null check.
const RouteEntry& routeEntry(AppRoute route)
{
    for (const RouteEntry& entry : kRoutes) {
        if (entry.route == route) {
            return entry;
        }
    }
    // A route without a row gets the first one, the dashboard: its label would read "Dashboard"
    // and its page would be the dashboard page. A forgotten row therefore shows up as a wrong
    // page, not as a crash.
    return kRoutes.front();
}

// Labels are read as UTF-8, so a label may hold characters beyond ASCII.
QString appRouteLabel(AppRoute route) { return QString::fromUtf8(routeEntry(route).label); }

NavSection appRouteSection(AppRoute route) { return routeEntry(route).section; }

// Keys are read as Latin-1, so they should stay plain ASCII. They also end up as the "route"
// property of pages; renaming one changes what anything matching on it sees.
QString appRouteKey(AppRoute route) { return QString::fromLatin1(routeEntry(route).key); }

} // namespace pos
