/*
 * Changes the bill by copying the current state, altering the copy and publishing it with
 * setState(). Operations that read the database take the state again after the wait, or compare it
 * with a snapshot taken before. Checkout, hold and recall exclude each other through m_work. They
 * share m_recalled, the id of the stored bill the cart came from: a sale settles it, a hold
 * replaces it, and dropRecalled() deletes it when the cart is cleared or emptied.
 */
#include "features/cart/cart_controller.h"

#include "core/db/app_db.h"
#include "features/cart/held_bill_payload.h"
#include "features/cart_state/stock_exception.h"
#include "features/checkout/checkout.h"
#include "features/checkout/checkout_exception.h"

#include <QPointer>
#include <utility>

namespace pos {

namespace {

// Marks the controller busy for as long as one coroutine runs; the frame
// may outlive the controller, hence the guarded pointer.
class WorkScope {
public:
    // Scopes must not nest: the destructor sets none, not the earlier value, so an inner scope
    // would end the outer one's mark too early.
    WorkScope(CartWorkNotifier& work, CartWork what) : m_work(&work) { work.set(what); }
    ~WorkScope()
    {
        if (m_work) {
            m_work->set(CartWork::none);
        }
    }
    WorkScope(const WorkScope&) = delete;
    WorkScope& operator=(const WorkScope&) = delete;

private:
    QPointer<CartWorkNotifier> m_work;
};

// Available minus unsent, not clamped: the figure the sentence names.
qint64 shortBy(const CatalogEntry& entry) { return entry.stockAvailable() - entry.unsent(); }

// Not awaited: the cart has let the bill go already. A delete that fails
// leaves it stored, and the next start offers it again.
QCoro::Task<void> forgetHeldBill(AppDb& db, QString id)
{
    try {
        QCoro::Task<void> deleting = db.deleteHeldBill(std::move(id));
        co_await std::move(deleting);
    } catch (...) {
    }
}

} // namespace

// Without keepDb the caller must keep db alive itself. m_dbOwner is declared first and so
// destroyed last, after the lookup that was built on the database.
CartController::CartController(AppDb& db, BackendApi& api, CartHooks hooks, std::shared_ptr<AppDb> keepDb) :
    StateNotifier<CartState>(CartState{}), m_dbOwner(std::move(keepDb)), m_db(db), m_api(api), m_hooks(std::move(hooks)), m_lookup(db)
{
}

int CartController::add(const CatalogEntry& entry)
{
    const CartState& s = state();
    const qsizetype at = s.indexOf(entry.id());
    const int q = at < 0 ? 0 : s.items[at].qty;
    // The line's whole new quantity is tested, not just the added unit: with 3 sellable and 2 in
    // the cart, 3 < 3 is false and the unit goes in; the next one gives 3 < 4 and throws. Nothing
    // has changed by then, so the cart stays as it was.
    if (entry.sellable() < qint64(q) + 1) {
        throw StockException(StockException::shortfall(entry.name(), shortBy(entry)));
    }
    QList<CartItem> lines = s.items;
    if (at < 0) {
        CartItem line;
        line.variantId = entry.id();
        line.sku = entry.sku();
        line.name = entry.name();
        line.unitPriceMinor = entry.priceMinor();
        line.basePriceMinor = entry.priceMinor();
        line.taxRateBps = int(entry.taxRateBps());
        line.qty = 1;
        lines.append(line);
    } else {
        CartItem line = lines[at];
        line.qty = q + 1;
        // The discount is applied again after the quantity is set, so withDiscount() works on the
        // new quantity.
        lines[at] = line.withDiscount(line.discountMinor);
    }
    // Priced again because an account's price breaks start at a minimum quantity, so one more unit
    // can change the unit price.
    setState(s.withItems(pricedLines(lines, s.account)).withSelected(entry.id()));
    return q + 1;
}

QCoro::Task<std::optional<CatalogEntry>> CartController::addByCode(QString code)
{
    // The cart lives until the lookup ends, though its screen may go meanwhile.
    const std::shared_ptr<CartController> self = weak_from_this().lock();
    QCoro::Task<CodeLookupResult> lookup = m_lookup.stored(code);
    const CodeLookupResult found = co_await lookup;
    if (found.entry) {
        add(*found.entry);
    }
    std::optional<CatalogEntry> entry = found.entry;
    co_return entry;
}

QCoro::Task<CodeLookupResult> CartController::addLookedUp(
    QString code, std::shared_ptr<const CatalogSearchIndex> index, bool fromScanner)
{
    // The cart lives until the lookup ends, though its screen may go meanwhile.
    const std::shared_ptr<CartController> self = weak_from_this().lock();
    QCoro::Task<CodeLookupResult> lookup = m_lookup.find(code, std::move(index), fromScanner);
    CodeLookupResult found = co_await lookup;
    // When the stock check throws, the caller gets the StockException in place of the lookup
    // result.
    if (found.entry) {
        add(*found.entry);
    }
    co_return found;
}

QCoro::Task<std::optional<CatalogEntry>> CartController::addById(QString variantId)
{
    // The cart lives until the lookup ends, though its screen may go meanwhile.
    const std::shared_ptr<CartController> self = weak_from_this().lock();
    std::optional<CatalogEntry> entry = co_await m_db.entryById(variantId);
    if (entry) {
        add(*entry);
    }
    co_return entry;
}

QCoro::Task<void> CartController::setQty(QString variantId, int quantity)
{
    if (quantity < 1) {
        co_return;
    }
    // Keeps the cart alive across the read below; null, not an exception, when no shared_ptr owns
    // it.
    const std::shared_ptr<CartController> self = weak_from_this().lock();
    const qsizetype before = state().indexOf(variantId);
    if (before < 0) {
        co_return;
    }
    // Only a raise reads the stock: going from 5 to 3 passes without a wait, even if fewer than 3
    // are sellable.
    if (quantity > state().items[before].qty) {
        // Copied before the wait, because the line may be gone when the sentence needs its name.
        const QString name = state().items[before].name;
        const std::optional<CatalogEntry> entry = co_await m_db.entryById(variantId);
        // An entry no longer in the catalog is not checked, and the new quantity is accepted.
        if (entry && entry->sellable() < quantity) {
            throw StockException(StockException::shortfall(name, shortBy(*entry)));
        }
    }
    // The line may have gone while the entry was read.
    const CartState& s = state();
    const qsizetype at = s.indexOf(variantId);
    if (at < 0) {
        co_return;
    }
    QList<CartItem> lines = s.items;
    CartItem line = lines[at];
    line.qty = quantity;
    lines[at] = line.withDiscount(line.discountMinor);
    setState(s.withItems(pricedLines(lines, s.account)));
}

void CartController::setDiscount(const QString& variantId, qint64 discountMinor)
{
    const CartState& s = state();
    const qsizetype at = s.indexOf(variantId);
    if (at < 0) {
        return;
    }
    QList<CartItem> lines = s.items;
    lines[at] = lines[at].withDiscount(discountMinor);
    // No new pricing here: neither the quantity nor the account has changed.
    setState(s.withItems(lines));
}

void CartController::remove(const QString& variantId)
{
    const CartState& s = state();
    const qsizetype at = s.indexOf(variantId);
    if (at < 0) {
        return;
    }
    QList<CartItem> lines = s.items;
    lines.removeAt(at);
    CartState next = s.withItems(lines);
    // A selection kept here would name a line that is no longer in the cart.
    if (s.selectedId == variantId) {
        next.selectedId.reset();
    }
    setState(next);
    if (next.isEmpty()) {
        dropRecalled();
    }
}

void CartController::select(std::optional<QString> variantId) { setState(state().withSelected(std::move(variantId))); }

// An argument without a value leaves its field alone, while an empty string overwrites it: passing
// only a name keeps the phone and the notes.
void CartController::setCustomer(std::optional<QString> name, std::optional<QString> phone, std::optional<QString> notes)
{
    CartState next = state();
    if (name) {
        next.customerName = *name;
    }
    if (phone) {
        next.customerPhone = *phone;
    }
    if (notes) {
        next.notes = *notes;
    }
    setState(next);
}

void CartController::setPoRef(const QString& poRef)
{
    CartState next = state();
    next.poRef = poRef;
    setState(next);
}

// Changes no state, so setAccount() and recall() can each decide what to do with the result. Gives
// none for no id and for an id that is not stored. An account whose price list is not found comes
// back without list or prices.
QCoro::Task<std::optional<CartAccount>> CartController::loadAccount(std::optional<QString> accountId)
{
    std::optional<CartAccount> account;
    if (!accountId) {
        co_return account;
    }
    const std::optional<BusinessAccountRow> row = co_await m_db.accountById(*accountId);
    if (!row) {
        co_return account;
    }
    CartAccount loaded;
    loaded.row = *row;
    if (row->priceListId) {
        loaded.priceList = co_await m_db.priceListById(*row->priceListId);
        if (loaded.priceList) {
            const ListPrices prices = co_await m_db.listPrices(loaded.priceList->id);
            for (const QString& variantId : prices.variantIds) {
                QList<PriceBreak> breaks;
                for (const ListPriceRow& p : prices.breaksOf(variantId)) {
                    breaks.append(PriceBreak{p.minQty, p.priceMinor});
                }
                loaded.prices.insert(variantId, breaks);
            }
        }
    }
    account = std::move(loaded);
    co_return account;
}

QCoro::Task<void> CartController::setAccount(std::optional<QString> accountId)
{
    // Loaded before the state is read, so a line scanned during the load is kept and priced for
    // the account too.
    std::optional<CartAccount> account = co_await loadAccount(std::move(accountId));
    CartState next = state();
    next.items = pricedLines(next.items, account);
    if (!account) {
        next.poRef.clear();
    }
    // Moved only now, since the pricing and the test above still need it.
    next.account = std::move(account);
    setState(next);
}

void CartController::clear()
{
    setState(CartState{});
    dropRecalled();
}

void CartController::dropRecalled()
{
    // The id is taken out before the delete starts, so a second call finds none and deletes
    // nothing.
    if (const std::optional<QString> id = std::exchange(m_recalled, std::nullopt)) {
        QCoro::Task<void> forgetting = forgetHeldBill(m_db, *id);
    }
}

// Must run before the caller's WorkScope is made, or the operation would refuse itself. Nothing is
// awaited between the two, so no other operation on this thread gets in between.
void CartController::refuseWhileBusy() const
{
    switch (m_work.state()) {
    case CartWork::none:
        return;
    case CartWork::checkout:
        throw CheckoutException(QStringLiteral("Wait until the payment is finished."));
    case CartWork::parking:
        throw CheckoutException(QStringLiteral("Wait until the bill is held or recalled."));
    }
}

QCoro::Task<SavedSale> CartController::checkout(QList<NewPayment> payments)
{
    refuseWhileBusy();
    const WorkScope busy(m_work, CartWork::checkout);
    // Tested, priced and saved as they stand now, so the saved lines match
    // the saved totals whatever is scanned while the checks wait.
    const CartState taken = state();
    // Taken along with the lines: clear() is not refused during a checkout and may empty
    // m_recalled while the sale is being saved.
    const std::optional<QString> settles = m_recalled;
    std::shared_ptr<const Session> session = m_hooks.session ? m_hooks.session() : nullptr;
    // If this throws, the lines below do not run: the cart and m_recalled stay, and the scope
    // still ends the busy mark.
    SavedSale saved = co_await checkoutCart(m_db, m_api, std::move(session), taken, std::move(payments), settles);
    // Lines added while it was paid are a new bill.
    if (m_recalled == settles) {
        m_recalled.reset();
    }
    // Works on the state as it is now, with the snapshot telling what was sold, so lines scanned
    // during the payment are not lost.
    setState(leftAfter(state(), taken));
    if (m_hooks.afterSale) {
        try {
            m_hooks.afterSale();
        } catch (...) {
            // The sale is stored; the next cycle uploads it anyway.
        }
    }
    co_return saved;
}

QCoro::Task<void> CartController::hold()
{
    refuseWhileBusy();
    const WorkScope busy(m_work, CartWork::parking);
    QCoro::Task<void> parking = park();
    co_await parking;
}

// Does the holding without checking or setting the busy mark, so that recall() can use it under
// its own.
QCoro::Task<void> CartController::park()
{
    const CartState taken = state();
    if (taken.isEmpty()) {
        throw CheckoutException(QStringLiteral("There is nothing to hold."));
    }
    const std::optional<QString> replacing = m_recalled;
    const std::optional<PriceListRow> priceList = taken.account ? taken.account->priceList : std::nullopt;
    // The tax basis is needed only for the total in the label; the payload is made from the cart
    // itself.
    const bool includesTax = co_await billIncludesTax(m_db, priceList);
    const PricedBill bill = priceCart(taken.items, includesTax);
    // Stored before anything leaves the cart, so a failed write keeps the bill on screen. The
    // earlier id goes along, so a bill recalled and held again replaces its stored copy.
    co_await m_db.holdBill(HeldBillPayload::label(taken, bill.totalMinor), HeldBillPayload::encode(taken), replacing);
    // They differ when the cart let the recalled bill go during the wait; m_recalled is then none
    // already.
    if (m_recalled == replacing) {
        m_recalled.reset();
    }
    setState(leftAfter(state(), taken));
}

QCoro::Task<void> CartController::recall(HeldBillRow row)
{
    refuseWhileBusy();
    const WorkScope busy(m_work, CartWork::parking);
    if (!state().isEmpty()) {
        // When this fails the recall ends here, with the current bill still in the cart.
        QCoro::Task<void> parking = park();
        co_await parking;
    }
    const HeldBillPayload held = HeldBillPayload::decode(row.payloadJson);
    std::optional<CartAccount> account = co_await loadAccount(held.accountId);
    CartState next = held.cart;
    // The account is loaded afresh by its id, so the lines get the prices its list has now, not
    // those at the time of the hold.
    next.items = pricedLines(next.items, account);
    if (!account) {
        next.poRef.clear();
    }
    next.account = std::move(account);
    // Kept stored until the bill is settled; a bill discarded meanwhile
    // still comes into the cart, as a new one.
    const bool kept = co_await m_db.recallHeldBill(row.id);
    // Lines scanned while it loaded are replaced, as before; a bill the cart
    // was still holding is let go with them.
    dropRecalled();
    // Set after dropRecalled(), which would otherwise delete the very bill just recalled. When the
    // bill was no longer stored there is no id, and a later sale or hold has nothing to settle or
    // replace.
    m_recalled = kept ? std::optional<QString>(row.id) : std::nullopt;
    setState(next);
}

} // namespace pos
