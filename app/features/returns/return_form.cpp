/*
 * Does the arithmetic and the checks of the return dialog. Quantities set on the bill's lines give
 * the value of the goods, the bill's refundable amount caps it to a credit, and the priced
 * replacement divides that credit into a part used, a part due and a part refunded. These sums are
 * worked out afresh on each call, but the replacement total is whatever setPriced() last stored,
 * so the picks have to be priced again after they change. problem() has to come back empty before
 * request() copies the choices out.
 */
#include "features/returns/return_form.h"

#include "models/return_labels.h"
#include "utils/fmt.h"
#include "utils/phone.h"

#include <QLocale>

namespace pos {

namespace {

QString returnFormDay(const std::optional<QDate>& day)
{
    return day ? QLocale(QLocale::English, QLocale::UnitedStates).toString(*day, QStringLiteral("d MMM yyyy")) : QString();
}

} // namespace

qint64 ReturnForm::lineShare(const BillLine& line, qint64 chosen)
{
    // Each return gets the difference between two running totals, so the rounding evens out. With
    // 3 units, a net of 100 and a tax of 10, returning them one by one gives 33+3, 33+3 and 34+4,
    // which is 110 in all.
    const qint64 q = line.quantity;
    // A line of zero units would otherwise divide by zero below.
    if (chosen <= 0 || q == 0) {
        return 0;
    }
    const qint64 tax = line.taxMinor;
    const qint64 net = line.lineTotalMinor - tax;
    const qint64 before = line.returnedQuantity;
    const qint64 after = before + chosen;
    return (net * after / q - net * before / q) + (tax * after / q - tax * before / q);
}

void ReturnForm::open(ReturnBill bill)
{
    // Has to read the bill before the next line moves it away. A form already set to a plain
    // return stays one.
    m_exchange = m_exchange && bill.exchangesEnabled;
    m_bill = std::move(bill);
    m_quantities.clear();
    m_writeOffs.clear();
}

const BillLine* ReturnForm::line(const QString& orderItemId) const
{
    if (m_bill) {
        for (const BillLine& l : m_bill->lines) {
            if (l.orderItemId == orderItemId) {
                // Points into the held bill, so it is good only until open() replaces that bill.
                return &l;
            }
        }
    }
    return nullptr;
}

qint64 ReturnForm::quantity(const QString& orderItemId) const
{
    for (const auto& [id, units] : m_quantities) {
        if (id == orderItemId) {
            return units;
        }
    }
    return 0;
}

void ReturnForm::setQuantity(const QString& orderItemId, qint64 units)
{
    const BillLine* l = line(orderItemId);
    if (!l) {
        return;
    }
    // std::clamp needs its upper bound to be no less than the lower, so a negative returnable
    // count is raised to 0 first. With 3 returnable units, 5 becomes 3 and -1 becomes 0.
    const qint64 clamped = std::clamp<qint64>(units, 0, std::max<qint64>(0, l->returnableQuantity));
    for (auto& entry : m_quantities) {
        if (entry.first == orderItemId) {
            // A line set back to 0 keeps its entry and so its place in the order; whoever reads
            // the list has to skip zeros, as anyChosen() does.
            entry.second = clamped;
            return;
        }
    }
    m_quantities.append({orderItemId, clamped});
}

bool ReturnForm::canMore(const QString& orderItemId) const
{
    const BillLine* l = line(orderItemId);
    return l && quantity(orderItemId) < l->returnableQuantity;
}

void ReturnForm::setWrittenOff(const QString& orderItemId, bool on)
{
    if (on) {
        m_writeOffs.insert(orderItemId);
    } else {
        m_writeOffs.remove(orderItemId);
    }
}

bool ReturnForm::anyChosen() const
{
    return std::any_of(m_quantities.begin(), m_quantities.end(), [](const auto& e) { return e.second > 0; });
}

qint64 ReturnForm::value() const
{
    if (!m_bill) {
        return 0;
    }
    qint64 sum = 0;
    for (const BillLine& l : m_bill->lines) {
        sum += lineShare(l, quantity(l.orderItemId));
    }
    return sum;
}

qint64 ReturnForm::credit() const { return m_bill ? std::min(value(), m_bill->refundableMinor) : 0; }

// With a credit of 500, a replacement of 800 uses 500, leaves 300 due and refunds nothing; one of
// 300 uses 300, leaves nothing due and refunds 200. Since used() exceeds neither the credit nor
// the total, due() and refund() do not go below zero for amounts that are not negative.
qint64 ReturnForm::used() const { return m_exchange ? std::min(credit(), m_priced.totalMinor) : 0; }

qint64 ReturnForm::due() const { return m_exchange ? m_priced.totalMinor - used() : 0; }

qint64 ReturnForm::refund() const { return credit() - used(); }

bool ReturnForm::needsCustomer() const
{
    // A bill that already names its customer needs no typed details, even for store credit or an
    // exchange.
    return m_bill && !m_bill->hasCustomer() && (m_exchange || refundMode == QLatin1String("store_credit"));
}

void ReturnForm::add(const CatalogEntry& entry)
{
    for (ReplacementPick& pick : m_picks) {
        if (pick.entry.idUtf8() == entry.idUtf8()) {
            // Keeps the entry picked first, so its price and stock stay as they were then, even if
            // the catalog has changed since.
            pick = ReplacementPick{pick.entry, pick.qty + 1};
            return;
        }
    }
    m_picks.append(ReplacementPick{entry, 1});
}

void ReturnForm::lessOfPick(qsizetype index)
{
    if (index < 0 || index >= m_picks.size()) {
        return;
    }
    if (m_picks.at(index).qty <= 1) {
        m_picks.removeAt(index);
    } else {
        m_picks[index] = ReplacementPick{m_picks.at(index).entry, m_picks.at(index).qty - 1};
    }
}

void ReturnForm::moreOfPick(qsizetype index)
{
    if (canMoreOfPick(index)) {
        m_picks[index] = ReplacementPick{m_picks.at(index).entry, m_picks.at(index).qty + 1};
    }
}

bool ReturnForm::canMoreOfPick(qsizetype index) const
{
    // The index is checked first because at() must not be called out of range.
    return index >= 0 && index < m_picks.size() && m_picks.at(index).qty < m_picks.at(index).entry.sellable();
}

std::optional<QString> ReturnForm::problem() const
{
    if (reason == QLatin1String("other") && note.trimmed().isEmpty()) {
        return QStringLiteral("Say why the item is coming back.");
    }
    if (needsCustomer()) {
        if (mobile.trimmed().isEmpty()) {
            return QStringLiteral("Enter the customer's mobile number for store credit or an exchange.");
        }
        if (auto error = phoneError(mobile, PhoneKind::mobile)) {
            return error;
        }
    }
    if (m_exchange && m_picks.isEmpty()) {
        return QStringLiteral("Add the replacement items.");
    }
    // Cash needs no reference, and neither does an exchange that the credit covers in full.
    if (due() > 0 && payMethod != QLatin1String("cash") && cardReference.trimmed().isEmpty()) {
        return QStringLiteral("Enter the card machine's reference for card and UPI payments.");
    }
    return std::nullopt;
}

ReturnRequest ReturnForm::request() const
{
    ReturnRequest r;
    // Needs an open bill: dereferencing an empty optional is undefined.
    r.bill = *m_bill;
    r.creditMinor = credit();
    // Left unset when the bill has its own customer; the replacement sale then takes the name and
    // phone from the bill.
    if (needsCustomer()) {
        r.customerName = name.trimmed();
        r.customerPhone = normalizePhone(mobile, PhoneKind::mobile);
    }
    if (due() >= 1) {
        const bool cash = payMethod == QLatin1String("cash");
        r.payments.append(NewPayment{payMethod, due(), cash ? std::nullopt : std::optional<QString>(cardReference.trimmed())});
    }
    r.note = note;
    r.quantities = m_quantities;
    r.writeOffs = m_writeOffs;
    r.reasonCode = reason;
    r.refundMode = refundMode;
    // ReturnTaker::prepare() tells an exchange by its picks, so picks left over from before a
    // switch to a plain return must not go along.
    if (m_exchange) {
        r.picks = m_picks;
    }
    return r;
}

QString ReturnForm::title(bool booked, bool exchange)
{
    if (booked) {
        return QStringLiteral("Return booked");
    }
    return exchange ? QStringLiteral("Exchange items") : QStringLiteral("Sales return");
}

QString ReturnForm::mainLabel(bool busy, bool exchange)
{
    if (busy) {
        return QStringLiteral("Saving…");
    }
    return exchange ? QStringLiteral("Complete exchange") : QStringLiteral("Complete return");
}

std::pair<QString, bool> ReturnForm::windowLine(const ReturnBill& bill)
{
    const QString day = returnFormDay(bill.closesOn);
    if (bill.windowOpen) {
        return {QStringLiteral("Returns accepted until %1.").arg(day), false};
    }
    // A closed window with days to its name had a closing day to show; one of zero days means that
    // counter bills are not taken back at all.
    if (bill.windowDays > 0) {
        return {QStringLiteral("The return window closed on %1.").arg(day), true};
    }
    return {QStringLiteral("This business does not take returns on counter bills."), true};
}

QString ReturnForm::lineDetail(const BillLine& line)
{
    QString out = line.sku + QStringLiteral(" · bought ") + QString::number(line.quantity);
    if (line.returnedQuantity >= 1) {
        out += QStringLiteral(" · %1 returned").arg(line.returnedQuantity);
    }
    return out + QStringLiteral(" · ") + Fmt::minor(line.unitRefundMinor) + QStringLiteral(" each");
}

QString ReturnForm::hitDetail(const CatalogEntry& entry)
{
    const QString stock = entry.trackStock() ? QStringLiteral("%1 in stock").arg(entry.stockAvailable() - entry.unsent())
                                             : QStringLiteral("not counted");
    return entry.sku() + QStringLiteral(" · ") + stock;
}

QString ReturnForm::giveBackLabel(const QString& refundMode)
{
    return QStringLiteral("Give back (%1)").arg(refundModeLabel(refundMode));
}

} // namespace pos
