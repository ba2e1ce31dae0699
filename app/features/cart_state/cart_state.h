#pragma once

#include "features/cart_state/cart_account.h"
#include "features/cart_state/cart_item.h"

#include <QList>
#include <optional>

namespace pos {

// The bill in progress. Texts typed by the cashier are kept as typed; they
// are trimmed only when a sale or a held bill is built.
struct CartState {
    QList<CartItem> items; // in the order first added
    std::optional<CartAccount> account;
    QString poRef;
    std::optional<QString> selectedId;
    QString customerName;
    QString customerPhone;
    QString notes;

    qint64 itemCount() const;
    bool isEmpty() const { return items.isEmpty(); }
    // The line of a variant, or -1.
    qsizetype indexOf(const QString& variantId) const;

    CartState withItems(QList<CartItem> next) const;
    // None detaches / clears the selection.
    CartState withAccount(std::optional<CartAccount> next) const;
    CartState withSelected(std::optional<QString> next) const;
};

// Every line at the account's price for its quantity (the base price without
// an account), its discount clamped into the new amount.
QList<CartItem> pricedLines(const QList<CartItem>& lines, const std::optional<CartAccount>& account);

} // namespace pos

namespace pos {

// What stays in the cart once `taken` (the cart as it stood when a sale or a
// hold began) has left it: lines added meanwhile, and of a line changed
// meanwhile the units and discount beyond those taken; texts and the account
// changed meanwhile. Everything else goes, so an unchanged cart ends empty.
CartState leftAfter(const CartState& current, const CartState& taken);

} // namespace pos
