#pragma once

#include "features/returns/return_request.h"
#include "models/return_bill.h"
#include "utils/price_bill.h"

#include <QList>
#include <QSet>
#include <QString>
#include <optional>
#include <utility>

namespace pos {

// What the return dialog holds and decides: the opened bill, the choices,
// the money of the return and the checks before booking. No widgets; the
// dialog shows it and forwards input.
class ReturnForm {
public:
    explicit ReturnForm(bool exchange) : m_exchange(exchange) { }

    // The cumulative share of one line for `chosen` more units: the net
    // amount and the tax each divided with truncation, so all returns of a
    // line add up to its total exactly.
    static qint64 lineShare(const BillLine& line, qint64 chosen);

    // --- The bill --------------------------------------------------------
    // Empties the choices; a business without exchanges makes it a return.
    void open(ReturnBill bill);
    const std::optional<ReturnBill>& bill() const { return m_bill; }
    bool exchange() const { return m_exchange; }
    void setExchange(bool on) { m_exchange = on && (!m_bill || m_bill->exchangesEnabled); }

    // --- Lines -----------------------------------------------------------
    qint64 quantity(const QString& orderItemId) const;
    // Clamped to 0 .. the line's returnable units.
    void setQuantity(const QString& orderItemId, qint64 units);
    void step(const QString& orderItemId, int delta) { setQuantity(orderItemId, quantity(orderItemId) + delta); }
    bool canLess(const QString& orderItemId) const { return quantity(orderItemId) > 0; }
    bool canMore(const QString& orderItemId) const;
    // The mark stays when the quantity goes back to 0.
    void setWrittenOff(const QString& orderItemId, bool on);
    bool writtenOff(const QString& orderItemId) const { return m_writeOffs.contains(orderItemId); }
    bool anyChosen() const;

    // --- Money -----------------------------------------------------------
    qint64 value() const; // of the goods chosen
    qint64 credit() const; // value capped at what the bill can still pay back
    qint64 used() const; // credit spent on the replacement
    qint64 due() const; // what the customer pays
    qint64 refund() const; // what is given back
    qint64 replacementTotal() const { return m_priced.totalMinor; }
    bool needsCustomer() const;

    // --- Replacement -----------------------------------------------------
    // One more of a picked item, with no stock limit; else a new pick of 1.
    void add(const CatalogEntry& entry);
    // Below 1 removes the pick.
    void lessOfPick(qsizetype index);
    void moreOfPick(qsizetype index);
    bool canMoreOfPick(qsizetype index) const;
    const QList<ReplacementPick>& picks() const { return m_picks; }
    void setPriced(PricedBill priced) { m_priced = std::move(priced); }
    const PricedBill& priced() const { return m_priced; }

    // --- Other choices ---------------------------------------------------
    QString reason = QStringLiteral("defective");
    QString refundMode = QStringLiteral("cash");
    QString payMethod = QStringLiteral("cash");
    QString note;
    QString mobile;
    QString name;
    QString cardReference;

    // The first check that fails, in order: note, mobile, replacement,
    // card reference.
    std::optional<QString> problem() const;
    // The booking as the service takes it; only after problem() gave none.
    ReturnRequest request() const;

    // The main button: a bill with its window open and a unit chosen.
    bool canBook() const { return m_bill && m_bill->windowOpen && anyChosen(); }

    // --- Texts -----------------------------------------------------------
    static QString title(bool booked, bool exchange);
    static QString mainLabel(bool busy, bool exchange);
    // The window line and whether it is a warning.
    static std::pair<QString, bool> windowLine(const ReturnBill& bill);
    static QString lineDetail(const BillLine& line);
    static QString hitDetail(const CatalogEntry& entry);
    // "Give back (Cash)".
    static QString giveBackLabel(const QString& refundMode);

private:
    const BillLine* line(const QString& orderItemId) const;

    bool m_exchange;
    std::optional<ReturnBill> m_bill;
    QList<std::pair<QString, qint64>> m_quantities; // in the order first touched
    QSet<QString> m_writeOffs;
    QList<ReplacementPick> m_picks;
    PricedBill m_priced;
};

} // namespace pos
