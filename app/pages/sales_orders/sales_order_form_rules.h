#pragma once

#include "core/db/tables/business_accounts.h"
#include "utils/json.h"
#include "widgets/form/editable_line.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace pos::soform {

// What the new-order form edits, as plain values.
struct SalesOrderDraft {
    QString kind = QStringLiteral("quotation"); // "quotation" or "order"
    std::optional<BusinessAccountRow> account;
    QList<EditableLine> lines;
    QString poRef;
    QString notes;
    std::optional<QDate> validUntil; // sent only for a quotation
};

// The days the validity picker offers and opens on.
struct ValidityDays {
    QDate first;
    QDate last;
    QDate shown;
};

bool isQuotation(const QString& kind);
QString formTitle(const QString& kind);
QString saveLabel(const QString& kind);
QString kindHint(const QString& kind);
QString validUntilLabel(const std::optional<QDate>& day);
ValidityDays validityDays(QDate today);

// An account as the picker offers it: "<legal name> (<code>)".
QString accountOption(const BusinessAccountRow& account);
// The line under the chosen account: GSTIN, terms and a hold.
QString accountLine(const BusinessAccountRow& account);

// The lines the server prices: those with a whole quantity of at least 1.
Json requestItems(const QList<EditableLine>& lines);
// The quote request, or none when there is nothing to quote.
std::optional<Json> quoteBody(const SalesOrderDraft& draft);
// One line of a quote answer: "<name> × <qty> @ <price>", marked when the
// account's own list did not price it.
QString quoteLineLabel(const Json& line);

// A quote answer as the form shows it: each line's label and total, the GST
// and the total. An answer that is not an object, lines that are not a list
// of objects, or a value of the wrong kind throw: the quote could not be
// read, and nothing of it is drawn.
struct QuoteView {
    QList<std::pair<QString, QString>> lines;
    QString tax;
    QString total;
};
QuoteView quoteView(const Json& answer);
QString unreadableQuote();

// The first check that stops a save, in the form's order.
std::optional<QString> saveProblem(const SalesOrderDraft& draft);
// What the save sends (boSend adds "cashier_id").
Json saveBody(const SalesOrderDraft& draft);

} // namespace pos::soform
