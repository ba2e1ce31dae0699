#pragma once

#include "core/db/tables/held_bills.h"
#include "core/providers/notifier.h"
#include "features/auth/session.h"
#include "features/cart/cart_work.h"
#include "features/catalog/code_lookup.h"
#include "features/cart_state/cart_state.h"
#include "models/new_sale.h"

#include <QCoroTask>
#include <functional>
#include <memory>
#include <optional>

namespace pos {

class AppDb;
class BackendApi;
struct CatalogEntry;

// What the controller asks of the rest of the till when it needs it.
struct CartHooks {
    // The signed-in cashier now, or none.
    std::function<std::shared_ptr<const Session>()> session;
    // Asks for an upload cycle right after a stored sale; never waited for.
    std::function<void()> afterSale;
};

// Holds the bill in progress and is its only writer. Asynchronous operations
// build their new state from the state current after their reads, so what
// other operations changed meanwhile survives.
class CartController final : public StateNotifier<CartState>, public std::enable_shared_from_this<CartController> {
    Q_OBJECT
public:
    // keepDb, when given, keeps the database open as long as the cart: a
    // lookup still on its way when the till signs out ends on it.
    CartController(AppDb& db, BackendApi& api, CartHooks hooks, std::shared_ptr<AppDb> keepDb = {});

    // One more unit, after the stock check (StockException); returns the
    // line's new quantity.
    int add(const CatalogEntry& entry);
    // By barcode (exact, then its scanner variants), else by SKU.
    QCoro::Task<std::optional<CatalogEntry>> addByCode(QString code);
    // The whole code rule (barcode, SKU, then the search over `index`);
    // adds one unit of what it found, after the stock check.
    QCoro::Task<CodeLookupResult> addLookedUp(QString code, std::shared_ptr<const CatalogSearchIndex> index, bool fromScanner);
    QCoro::Task<std::optional<CatalogEntry>> addById(QString variantId);
    // Below 1 does nothing; raising checks stock (StockException).
    QCoro::Task<void> setQty(QString variantId, int quantity);
    void setDiscount(const QString& variantId, qint64 discountMinor);
    void remove(const QString& variantId);
    void select(std::optional<QString> variantId);
    void setCustomer(std::optional<QString> name, std::optional<QString> phone = {}, std::optional<QString> notes = {});
    void setPoRef(const QString& poRef);
    // None detaches; every line is re-priced. A detached cart has no PO reference.
    QCoro::Task<void> setAccount(std::optional<QString> accountId);
    void clear();

    // Saves the cart's lines as they stand now as a sale; what was sold then
    // leaves the cart and a sync is asked for. Any failure leaves the cart.
    QCoro::Task<SavedSale> checkout(QList<NewPayment> payments);
    // Parks the cart as a held bill and takes it out of the cart.
    QCoro::Task<void> hold();
    // Holds a non-empty cart first, then loads the held bill. The bill stays
    // stored, off the list, until it is paid, held again or cleared (or its
    // last line removed): the cart lives only in memory, so a till that
    // stops offers it again.
    QCoro::Task<void> recall(HeldBillRow row);

    // A checkout, hold or recall under way. While one runs the others are
    // refused (CheckoutException): a hold during a checkout would park the
    // bill being paid, a recall would lose lines to the sale's clearing, and
    // a second hold would park the same bill twice.
    const StateNotifier<CartWork>& work() const { return m_work; }

private:
    QCoro::Task<std::optional<CartAccount>> loadAccount(std::optional<QString> accountId);
    // Throws the sentence for the work under way, if any.
    void refuseWhileBusy() const;
    QCoro::Task<void> park();
    // The cart let the recalled bill go: it leaves the store too.
    void dropRecalled();

    std::shared_ptr<AppDb> m_dbOwner;
    AppDb& m_db;
    BackendApi& m_api;
    CartHooks m_hooks;
    CodeLookup m_lookup;
    CartWorkNotifier m_work;
    // The held bill the cart was recalled from, still stored.
    std::optional<QString> m_recalled;
};

} // namespace pos
