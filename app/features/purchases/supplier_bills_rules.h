#pragma once

#include "models/status_look.h"
#include "utils/json_fwd.h"

#include <QList>
#include <QString>
#include <optional>

namespace pos::supplierbills {

// A bill's (or an allocation's) number: the supplier's own, else the goods
// receipt's.
QString billNumber(const Json& row);
// "Bank transfer", "UPI", "Card", "Cash"; any other code as it is.
QString methodLabel(const QString& code);
// The pill of a bill's "payment_state"; an unknown state shows as its text.
StatusLook billStateLook(const QString& state);

// The text of a key; empty when absent or not text.
QString textOf(const Json& row, const char* key);

struct RowTexts {
    QString title;
    QString subtitle;
    QString amount;
    std::optional<QString> amountNote;
};
RowTexts billRow(const Json& bill);
RowTexts paymentRow(const Json& payment);

// A label, its value, and whether it is bold; a divider or a heading when
// the kind says so.
struct DetailLine {
    enum class Kind { value, divider, heading, note };
    Kind kind = Kind::value;
    QString label;
    QString value;
    bool strong = false;
    bool operator==(const DetailLine&) const = default;

    static DetailLine row(const QString& label, const QString& value, bool strong = false)
    {
        return {Kind::value, label, value, strong};
    }
    static DetailLine divider() { return {Kind::divider, QString(), QString(), false}; }
    static DetailLine heading(const QString& text) { return {Kind::heading, text, QString(), false}; }
    static DetailLine note(const QString& text) { return {Kind::note, text, QString(), false}; }
};
QList<DetailLine> billDetail(const Json& bill);
QList<DetailLine> paymentDetail(const Json& payment);

// "Pay this bill" shows for a bill that still owes, to a cashier who may pay.
bool mayPay(const Json& bill, bool canPay);

// The row shown in the detail: the selected one while listed, else the first.
std::optional<QString> shownRowId(const QList<Json>& rows, const std::optional<QString>& selected);

} // namespace pos::supplierbills
