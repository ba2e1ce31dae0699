/*
 * Turns a cart and its payments into a stored sale, and the first check that fails decides the
 * sentence the cashier reads. checkoutCart takes one of two paths. With nothing on account,
 * reading, checking, pricing and saving happen in one database job. With an amount on account, it
 * reads and checks first, waits for the server's answer about credit, then checks stock again in
 * the job that writes. Both paths share the same helpers for stock, tax basis, pricing and
 * payments, and amounts stay whole minor units, so totals are compared exactly.
 */
#include "features/checkout/checkout.h"

#include "core/api/backend_api.h"
#include "core/api/request_failure.h"
#include "core/db/app_db.h"
#include "features/auth/permitted.h"
#include "features/cart_state/stock_exception.h"
#include "features/checkout/checkout_exception.h"
#include "utils/fmt.h"
#include "utils/phone.h"
#include "utils/record_format_exception.h"

namespace pos {

namespace {

const QString kCash = QStringLiteral("cash");
const QString kOnAccount = QStringLiteral("on_account");

struct StockAndBasis {
    QHash<QString, CatalogEntry> entries; // by variant; a line without one is not in the catalog
    std::optional<bool> pricesIncludeTax; // the terminal row's, none while unpaired
};

// Blank text becomes none, so a field holding only spaces counts as not filled in, both in the
// checks and in the stored sale.
std::optional<QString> trimmedOrNone(const QString& text)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

// The amounts are checked one by one before they are summed, so a negative payment cannot balance
// a larger one: 12000 and -2000 add up to a bill of 10000 but fail in the first loop. An empty
// list sums to 0 and passes only for a bill of 0.
void checkPayments(const QList<NewPayment>& payments, qint64 totalMinor)
{
    for (const NewPayment& p : payments) {
        if (p.amountMinor < 1) {
            throw CheckoutException(QStringLiteral("Each payment must be more than zero."));
        }
    }
    for (const NewPayment& p : payments) {
        // Every method other than cash and on account needs a reference, so a method code not
        // known here is held to the card rule.
        if (p.method != kCash && p.method != kOnAccount && !trimmedOrNone(p.reference.value_or(QString()))) {
            throw CheckoutException(
                QStringLiteral("Enter the card machine's reference (approval code) for card and UPI payments."));
        }
    }
    qint64 sum = 0;
    for (const NewPayment& p : payments) {
        sum += p.amountMinor;
    }
    if (sum != totalMinor) {
        throw CheckoutException(
            QStringLiteral("The payments add up to %1 but the bill is %2.").arg(Fmt::minor(sum), Fmt::minor(totalMinor)));
    }
}

// The local conditions come first, so the server is asked only about an account with a credit
// limit, for a cashier who may use it. Each way of not getting an answer ends in an exception; no
// earlier credit figure is used instead.
QCoro::Task<void> checkCredit(BackendApi& api, std::optional<CartAccount> account, const Session& session, qint64 onAccount)
{
    if (!account) {
        throw CheckoutException(QStringLiteral("Only a business customer's bill can go on account."));
    }
    if (!permitted(&session, Permission::onAccount)) {
        throw CheckoutException(QStringLiteral("You may not put bills on a customer's account. Ask a manager."));
    }
    const QString name = account->row.legalName;
    if (!account->row.creditLimitMinor) {
        throw CheckoutException(QStringLiteral("%1 has no credit: they pay at billing.").arg(name));
    }
    AccountCredit credit;
    try {
        credit = co_await api.accountCredit(account->row.id);
    } catch (const RequestFailure&) {
        throw CheckoutException(QStringLiteral(
            "On account needs a connection to check their credit. Take the payment now, or try again when online."));
    } catch (const RecordFormatException&) {
        // The server answered, with something unreadable: not a lost connection.
        throw CheckoutException(QStringLiteral(
            "The server's answer about their credit could not be read. Take the payment now, or try again later."));
    }
    // A block refuses the bill whatever amount is still available, and its reason is shown as the
    // server worded it.
    if (credit.blockedReason) {
        throw CheckoutException(*credit.blockedReason);
    }
    // A missing figure counts as no credit left. The limit itself may be used up: with 5000
    // available, 5000 on account passes and 5001 fails.
    const qint64 available = credit.availableMinor.value_or(0);
    if (available < onAccount) {
        throw CheckoutException(QStringLiteral("Only %1 of %2's credit is left (they owe %3). Take the rest now.")
                                    .arg(Fmt::minor(available), name, Fmt::minor(credit.outstandingMinor)));
    }
}

// Takes an open connection, so the caller decides which job, and so which moment, the stock and
// tax basis belong to.
StockAndBasis readStockAndBasis(Connection& c, const QStringList& ids)
{
    StockAndBasis out;
    out.entries = CatalogStore::stockEntriesByIdIn(c, ids);
    out.pricesIncludeTax = TerminalConfigStore::pricesIncludeTaxIn(c);
    return out;
}

// In cart order, so the first line short is the one named.
void checkStock(const QList<CartItem>& lines, const QHash<QString, CatalogEntry>& entries)
{
    for (const CartItem& line : lines) {
        const auto entry = entries.constFind(line.variantId);
        // A line whose variant has no entry is let through, as there is no stock figure to hold it
        // to. The count in the sentence is the stock less what is unsent: 10 and 3 give 7.
        if (entry != entries.cend() && entry->sellable() < line.qty) {
            const qint64 n = entry->stockAvailable() - entry->unsent();
            throw CheckoutException(
                StockException::shortfall(line.name, n) + QStringLiteral(" Lower the quantity or remove it."));
        }
    }
}

// Follows the same order as billIncludesTax, but on a terminal row already read. The two must stay
// in step, or one cart could be priced on two different bases.
bool billBasis(const CartState& cart, std::optional<bool> terminalIncludesTax)
{
    if (cart.account && cart.account->priceList) {
        return cart.account->priceList->pricesIncludeTax;
    }
    return terminalIncludesTax.value_or(true);
}

} // namespace

QCoro::Task<bool> billIncludesTax(AppDb& db, std::optional<PriceListRow> accountPriceList)
{
    // An attached price list settles the answer without a database read.
    if (accountPriceList) {
        co_return accountPriceList->pricesIncludeTax;
    }
    const std::optional<TerminalConfig> config = co_await db.getConfig();
    co_return config ? config->pricesIncludeTax : true;
}

PricedBill priceCart(const QList<CartItem>& lines, bool pricesIncludeTax)
{
    QList<PricingLine> pricing;
    pricing.reserve(lines.size());
    for (const CartItem& l : lines) {
        pricing.append(PricingLine{l.unitPriceMinor, l.qty, l.taxRateBps, l.discountMinor});
    }
    return priceBill(pricing, pricesIncludeTax);
}

// The bill must be the one priced from this same cart, since its lines are matched to the items by
// index alone. Nothing is checked again here.
NewSale buildSale(const Session& session, const CartState& cart, const PricedBill& bill, bool pricesIncludeTax,
    const QList<NewPayment>& payments, const std::optional<QString>& phone)
{
    NewSale sale;
    sale.cashierId = session.cashierId;
    sale.cashierName = session.name;
    sale.pricesIncludeTax = pricesIncludeTax;
    for (qsizetype i = 0; i < cart.items.size(); ++i) {
        const CartItem& l = cart.items[i];
        sale.items.append(NewSaleItem{l.variantId, l.sku, l.name, l.qty, l.unitPriceMinor, l.discountMinor, l.taxRateBps,
            bill.lines[i].taxMinor, bill.lines[i].lineTotalMinor});
    }
    for (const NewPayment& p : payments) {
        sale.payments.append(NewPayment{p.method, p.amountMinor, trimmedOrNone(p.reference.value_or(QString()))});
    }
    sale.subtotalMinor = bill.subtotalMinor;
    sale.discountMinor = bill.discountMinor;
    sale.taxMinor = bill.taxMinor;
    sale.totalMinor = bill.totalMinor;
    // An attached account's legal name takes the place of any name typed into the cart; the order
    // reference further down is kept only with an account.
    sale.customerName = cart.account ? std::optional<QString>(cart.account->row.legalName) : trimmedOrNone(cart.customerName);
    sale.customerPhone = phone;
    sale.notes = trimmedOrNone(cart.notes);
    if (cart.account) {
        sale.account = cart.account->sale();
        sale.customerPoRef = trimmedOrNone(cart.poRef);
    }
    return sale;
}

// The cart, payments and session are taken by value because the coroutine is suspended while the
// database and server work. The database and API are references, so the caller must keep both
// alive until the task ends.
QCoro::Task<SavedSale> checkoutCart(AppDb& db, BackendApi& api, std::shared_ptr<const Session> session, CartState cart,
    QList<NewPayment> payments, std::optional<QString> settlesHeldBill)
{
    if (!session) {
        throw CheckoutException(QStringLiteral("Sign in to bill."));
    }
    if (cart.isEmpty()) {
        throw CheckoutException(QStringLiteral("The cart is empty."));
    }
    // An account's phone is used as stored and may be missing; without an account, a number that
    // normalizePhone accepts is required.
    const std::optional<QString> phone = cart.account ? cart.account->row.phone : normalizePhone(cart.customerPhone);
    if (!cart.account && !phone) {
        throw CheckoutException(QStringLiteral("Enter the customer's mobile number (10 digits) before taking payment."));
    }
    QStringList ids;
    ids.reserve(cart.items.size());
    for (const CartItem& line : cart.items) {
        ids << line.variantId;
    }
    // The amount on account picks the path: 3000 cash and 2000 on account give 2000 and the credit
    // check. An on-account payment of 0 or less alone takes the first path, where checkPayments
    // refuses it.
    qint64 onAccount = 0;
    for (const NewPayment& p : payments) {
        if (p.method == kOnAccount) {
            onAccount += p.amountMinor;
        }
    }
    if (onAccount <= 0) {
        // Nothing to ask the office: the checks and the save are one trip
        // and one transaction, so no sale slips in between check and write.
        const Session seller = *session;
        const QDateTime now = db.clock().now();
        // The job holds copies of all it needs, so it does not depend on this coroutine's
        // variables while it runs.
        const auto checkAndSave = [ids, cart, payments, seller, phone, now, settlesHeldBill](Connection& c) {
            // Hands the sale over only when every check has passed; a check that throws leaves no
            // sale to write.
            const auto checked = [&] {
                const StockAndBasis found = readStockAndBasis(c, ids);
                checkStock(cart.items, found.entries);
                const bool includesTax = billBasis(cart, found.pricesIncludeTax);
                const PricedBill bill = priceCart(cart.items, includesTax);
                checkPayments(payments, bill.totalMinor);
                return buildSale(seller, cart, bill, includesTax, payments, phone);
            };
            return SalesStore::saveBuiltSaleIn(c, checked, now, settlesHeldBill);
        };
        SavedSale saved = co_await db.run(checkAndSave);
        co_return saved;
    }
    // The lines' entries and the terminal row in one trip to the worker: a
    // bill of many lines would otherwise queue a read per line.
    const auto read = [ids](Connection& c) { return readStockAndBasis(c, ids); };
    const StockAndBasis found = co_await db.run(read);
    checkStock(cart.items, found.entries);
    const bool includesTax = billBasis(cart, found.pricesIncludeTax);
    const PricedBill bill = priceCart(cart.items, includesTax);
    // Comes before the credit check, so payments that do not match the bill never cost a request.
    checkPayments(payments, bill.totalMinor);
    co_await checkCredit(api, cart.account, *session, onAccount);
    // The sale is fixed here on the tax basis of the first read. The later job checks only stock
    // again and does not reprice, so the total still matches the payments already checked.
    const NewSale sale = buildSale(*session, cart, bill, includesTax, payments, phone);
    // Stock may have gone while the office answered: checked again where
    // the sale is written.
    const QList<CartItem> lines = cart.items;
    const QDateTime now = db.clock().now();
    const auto recheckAndSave = [ids, lines, sale, now, settlesHeldBill](Connection& c) {
        const auto rechecked = [&] {
            checkStock(lines, readStockAndBasis(c, ids).entries);
            return sale;
        };
        return SalesStore::saveBuiltSaleIn(c, rechecked, now, settlesHeldBill);
    };
    SavedSale saved = co_await db.run(recheckAndSave);
    co_return saved;
}

} // namespace pos
