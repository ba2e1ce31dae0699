#pragma once

#include "models/customer.h"

#include <QList>
#include <QString>
#include <optional>

namespace pos {

// The decisions of the customers page, apart from its widgets.
namespace customers {

// The customer the page shows: the tapped one while listed, else the first.
std::optional<QString> shownCustomerId(const QList<Customer>& listed, const std::optional<QString>& selected);

// The table's text when nothing is listed. A failure wins over loading and
// empties the list: without a connection it waits for one; else the
// server's sentence (`failure`, when it gave one) or "could not be loaded".
QString listMessage(bool failed, bool offline, bool hasValue, const QString& failure = {});

// Plain thousands grouping (1,000,000), not the Indian grouping of money.
QString commas(qint64 value);

// A store credit above zero is shown in green.
inline bool creditShowsGreen(double credit) { return credit > 0; }

// "1 item", "0 items", "12 items".
QString itemsText(qint64 items);

// "Pays at billing", or "Credit ₹50,000.00, 15 days".
QString termsText(const CustomerBusiness& business);

// The tabs row: natural widths with the tile beside them, one filled line
// with the tile under it, or two tabs per line.
enum class TabsLayout { natural, filled, twoPerLine };
TabsLayout tabsLayoutFor(int cardWidth);

// "Add Customer" beside the search field from this card width on.
bool searchButtonBeside(int cardWidth);
// The detail card's wide form: "Edit" on the header line, four tiles a line.
bool detailWide(int cardWidth);

// One line of the business block; the ink marks the amounts to notice.
struct BusinessLine {
    enum class Ink { plain, overdue, onHold };
    QString label;
    QString value;
    Ink ink = Ink::plain;

    bool operator==(const BusinessLine&) const = default;
};
QList<BusinessLine> businessLines(const CustomerBusiness& business);

// The block's pill: "On hold" (true) or the account code.
bool isOnHold(const CustomerBusiness& business);

} // namespace customers

} // namespace pos
