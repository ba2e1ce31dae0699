#pragma once

#include "models/purchase_return_row.h"
#include "models/return_counts.h"
#include "models/returns_tab.h"
#include "models/till_return.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace pos::returnspage {

// Sales Return and Exchange always; Purchase Return only with procurement.
QList<ReturnsTab> offeredTabs(bool procurement);
// The tab the key names when it is offered, else Sales Return.
ReturnsTab shownTab(const QString& key, const QList<ReturnsTab>& offered);
inline bool isTillTab(ReturnsTab tab) { return tab != ReturnsTab::purchaseReturn; }
// "Sales Return (3)", "Exchange (1)", "Purchase Return".
QString tabText(ReturnsTab tab, const ReturnCounts& counts);
QString searchHint(ReturnsTab tab);
std::vector<std::pair<QString, QString>> periodOptions();

// The chosen id when a shown row has it, else the first row's; none when
// there are no rows. Never written back.
std::optional<QString> chosenId(const QStringList& shownIds, const std::optional<QString>& chosen);
QString emptyText(bool failed, bool waiting);

QString whenText(const QDateTime& at); // "5 Jan 2026, 3:07 PM"
QString dayText(const QDateTime& at); // "5 Jan 2026"
QString timeText(const QDateTime& at); // "3:07 PM"

// "+2 more" under the first item when there are several lines.
QString moreItems(qint64 lineCount);

// The till return detail's texts.
QString customerText(const TillReturn& r);
QString returnedHeading(const TillReturn& r);
QString returnedLineNote(const ReturnedLine& line);
QString reasonText(const TillReturn& r);
// On an exchange: "Customer Paid" (0 or more) or "Difference", with the
// amount without its sign; none on a plain return.
std::optional<std::pair<QString, qint64>> differenceCaption(const TillReturn& r);
// One grey line per payout; an exchange leaves out store credit.
QStringList refundLines(const TillReturn& r);
QString footer(const TillReturn& r);
QString purchaseFooter(const PurchaseReturnRow& row);

} // namespace pos::returnspage
