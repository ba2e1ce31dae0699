/*
 * Reads a row's id from JSON, finds the selected row by that id and describes the columns that
 * show a row. columns() gives the values and recordColumns() the cell kinds and widths; both list
 * title, amount and status, and must keep that same order.
 */
#include "widgets/list/back_office_row.h"

#include "utils/json.h"

namespace pos {

QString BackOfficeRow::idOf(const Json& row)
{
    if (!row.is_object()) {
        return {};
    }
    const auto found = row.find("id");
    if (found == row.end()) {
        return {};
    }
    if (found->is_string()) {
        return toQt(found->get<std::string>());
    }
    // A numeric id 42 becomes "42". Null, a boolean, an array or an object counts as no id.
    return found->is_number() ? toQt(found->dump()) : QString();
}

int BackOfficeRow::indexOfId(const QList<BackOfficeRow>& rows, const std::optional<QString>& selectedId)
{
    // A row without an id is never the selected one.
    if (!selectedId || selectedId->isEmpty()) {
        return -1;
    }
    for (int i = 0; i < rows.size(); ++i) {
        // If two rows share an id, the first one is found.
        if (rows.at(i).id == *selectedId) {
            return i;
        }
    }
    return -1;
}

std::vector<ListColumn<BackOfficeRow>> BackOfficeRow::columns()
{
    std::vector<ListColumn<BackOfficeRow>> out;
    out.emplace_back(QStringLiteral("Title"), [](const BackOfficeRow& r) { return QVariant(r.title); });
    out.back().with(RecordRole::subtitle, [](const BackOfficeRow& r) { return QVariant(r.subtitle); });
    out.emplace_back(
        QStringLiteral("Amount"), [](const BackOfficeRow& r) { return r.amount ? QVariant(*r.amount) : QVariant(); });
    out.back().with(RecordRole::subtitle,
        [](const BackOfficeRow& r) { return r.amount && r.amountNote ? QVariant(*r.amountNote) : QVariant(); });
    out.emplace_back(
        QStringLiteral("Status"), [](const BackOfficeRow& r) { return r.status ? QVariant(*r.status) : QVariant(); });
    // The tone is given for a row without a status too; only the status value itself is then
    // empty.
    out.back().with(RecordRole::tone, [](const BackOfficeRow& r) { return QVariant(r.statusColor.value_or(neutralTone())); });
    return out;
}

QList<RecordColumn> BackOfficeRow::recordColumns() { return {{CellKind::title}, {CellKind::money, 140}, {CellKind::pill, 120}}; }

} // namespace pos
