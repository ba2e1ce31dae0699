#pragma once

#include "features/auth/session.h"
#include "features/cart_state/cart_state.h"
#include "models/new_sale.h"
#include "utils/price_bill.h"

#include <QCoroTask>
#include <memory>

namespace pos {

class AppDb;
class BackendApi;

// Whether the bill's prices include tax: the attached account's price list
// says so when there is one, else the terminal row, else they do.
QCoro::Task<bool> billIncludesTax(AppDb& db, std::optional<PriceListRow> accountPriceList);

// The bill of the cart's lines on that basis.
PricedBill priceCart(const QList<CartItem>& lines, bool pricesIncludeTax);

// Runs every check of a checkout in order, then saves the sale with its
// upload entry and returns it. Each check fails with CheckoutException and
// its sentence; the credit answer's shape and the database fail as they
// come. The cart itself is the caller's: nothing here changes it. The held
// bill the cart came from goes with the sale.
QCoro::Task<SavedSale> checkoutCart(AppDb& db, BackendApi& api, std::shared_ptr<const Session> session, CartState cart,
    QList<NewPayment> payments, std::optional<QString> settlesHeldBill = std::nullopt);

// The sale of a cart that passed the checks.
NewSale buildSale(const Session& session, const CartState& cart, const PricedBill& bill, bool pricesIncludeTax,
    const QList<NewPayment>& payments, const std::optional<QString>& phone);

} // namespace pos
