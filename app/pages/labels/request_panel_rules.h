#pragma once

#include "features/labels/label_request.h"

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <exception>
#include <optional>

namespace pos::labelrequests {

// The lines ticked until the cashier changes them: the waiting lines, less
// those whose goods carry the maker's barcode, unless shop labels are
// wanted on everything or the request was sent by hand.
QSet<QString> defaultChoice(const LabelRequest& request);

// "Waiting to print", with the number of requests once there is a list.
QString header(const std::optional<QList<LabelRequest>>& requests);
// "GRN-7  ·  12 labels".
QString title(const LabelRequest& request);
QString subtitle(const LabelRequest& request);
// "DAL-1  ·  3 labels", and "has the maker's barcode" when it has.
QString lineText(const LabelRequestLine& line);
// The sentence in place of the cards after a failed read.
QString loadFailure(const std::exception_ptr& failure);

struct AddButton {
    QString text;
    bool enabled = false;
};
// "In the list" once every chosen line is in the label list under this
// request, else "Add <k> to list".
AddButton addButton(const LabelRequest& request, const QSet<QString>& chosen, const QSet<QString>& cartKeys, bool dismissing);
// The waiting chosen lines with the labels still wanted, in request order.
QList<QPair<QString, int>> quantitiesToAdd(const LabelRequest& request, const QSet<QString>& chosen);

} // namespace pos::labelrequests
