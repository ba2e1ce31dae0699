#pragma once

#include "utils/json_fwd.h"
#include "widgets/list/record_cell.h"
#include "widgets/seams/list_column.h"

#include <QColor>
#include <QList>
#include <QString>
#include <optional>
#include <vector>

namespace pos {

// One row of a back-office list as a RecordTable shows it: the title with
// the subtitle under it, an amount with an optional note under it at the
// right, and an optional status pill. A page makes one from each server row
// (its rowBuilder) and lists them in a ListModel keyed by `id`.
struct BackOfficeRow {
    QString id; // the server row's "id": what the selection names
    QString title;
    QString subtitle;
    std::optional<QString> amount{};
    std::optional<QString> amountNote{}; // shown only under an amount
    std::optional<QString> status{};
    std::optional<QColor> statusColor{}; // slate grey when none

    bool operator==(const BackOfficeRow&) const = default;

    // The "id" of a server row as text (a number too); empty when it has none.
    static QString idOf(const Json& row);

    // The position of the row whose id is `selectedId`, the one a page
    // highlights; -1 when none is selected or no row has that id.
    static int indexOfId(const QList<BackOfficeRow>& rows, const std::optional<QString>& selectedId);

    // The columns of the model and of the table that show these rows.
    static std::vector<ListColumn<BackOfficeRow>> columns();
    static QList<RecordColumn> recordColumns();
};

} // namespace pos
