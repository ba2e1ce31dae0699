/*
 * Derives new carts by copying, reprices lines for an account and works out what remains once a
 * taken cart has left. leftAfter matches the present lines with the taken ones through indexOf,
 * relying on one line per variant, and passes the remainder through pricedLines, because a smaller
 * quantity may fall into another price break.
 */
#include "features/cart_state/cart_state.h"

#include "utils/with_field.h"

namespace pos {

qint64 CartState::itemCount() const
{
    qint64 n = 0;
    for (const CartItem& i : items) {
        n += i.qty;
    }
    return n;
}

qsizetype CartState::indexOf(const QString& variantId) const
{
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items[i].variantId == variantId) {
            return i;
        }
    }
    return -1;
}

CartState CartState::withItems(QList<CartItem> next) const { return withField(*this, &CartState::items, std::move(next)); }

CartState CartState::withAccount(std::optional<CartAccount> next) const
{
    return withField(*this, &CartState::account, std::move(next));
}

CartState CartState::withSelected(std::optional<QString> next) const
{
    return withField(*this, &CartState::selectedId, std::move(next));
}

QList<CartItem> pricedLines(const QList<CartItem>& lines, const std::optional<CartAccount>& account)
{
    QList<CartItem> out;
    out.reserve(lines.size());
    for (const CartItem& line : lines) {
        CartItem next = line;
        // The price is worked out from the base price and not from the old unit price, so
        // detaching an account brings the base price back.
        next.unitPriceMinor = account ? account->unitPrice(line.variantId, line.qty, line.basePriceMinor) : line.basePriceMinor;
        // Clamping has to follow the new price: a discount of 900 on 2 units drops to 600 when the
        // price falls from 500 to 300.
        out.append(next.withDiscount(line.discountMinor));
    }
    return out;
}

} // namespace pos

namespace pos {

namespace {

QString keptIfChanged(const QString& now, const QString& taken) { return now == taken ? QString() : now; }

std::optional<QString> accountId(const std::optional<CartAccount>& a)
{
    return a ? std::optional<QString>(a->row.id) : std::nullopt;
}

} // namespace

CartState leftAfter(const CartState& current, const CartState& taken)
{
    CartState left;
    // Accounts are compared by id alone, so a reloaded row of the same account counts as
    // unchanged.
    if (accountId(current.account) != accountId(taken.account)) {
        left.account = current.account;
        // The reference belongs to the account now chosen, so it stays even if its text equals the
        // one taken.
        left.poRef = current.poRef;
    } else {
        left.poRef = keptIfChanged(current.poRef, taken.poRef);
    }
    left.customerName = keptIfChanged(current.customerName, taken.customerName);
    left.customerPhone = keptIfChanged(current.customerPhone, taken.customerPhone);
    left.notes = keptIfChanged(current.notes, taken.notes);

    // Nothing scanned or changed while it was paid, the usual case: every
    // line went, and there is nothing to match line by line.
    if (current.items.constData() == taken.items.constData() && current.items.size() == taken.items.size()) {
        // Copies of a QList share one buffer until one is written to, so the same buffer and size
        // mean the same lines. Equal lists in separate buffers end empty too, by way of the loop
        // below.
        return left;
    }
    QList<CartItem> lines;
    for (const CartItem& line : current.items) {
        const qsizetype t = taken.indexOf(line.variantId);
        if (t < 0) {
            lines.append(line);
            continue;
        }
        const CartItem& gone = taken.items[t];
        if (line.qty <= gone.qty) {
            continue;
        }
        CartItem rest = line;
        // With 5 units now and 3 taken, 2 stay. A discount of 500 now and 300 taken leaves 200;
        // one lowered below the taken amount leaves 0, not a negative.
        rest.qty = line.qty - gone.qty;
        rest.discountMinor = std::max<qint64>(0, line.discountMinor - gone.discountMinor);
        lines.append(rest);
    }
    left.items = pricedLines(lines, left.account);
    // The selection stays only if its line did, so it cannot point at a line that has left.
    if (current.selectedId && left.indexOf(*current.selectedId) >= 0) {
        left.selectedId = current.selectedId;
    }
    return left;
}

} // namespace pos
