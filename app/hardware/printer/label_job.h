#pragma once

#include "hardware/printer/label_size.h"

#include <QList>
#include <QString>
#include <optional>

namespace pos {

// One product of a label job.
struct LabelLine {
    QString name;
    // Printed as Code 128 and as text.
    QString barcode;
    int copies = 1;
    // Rupees; none prints no price.
    std::optional<double> price;

    // "Rs. 99", "Rs. 12.50"; none without a price.
    std::optional<QString> priceText() const;
    // The name cut to what fits on a label of this size, ending in "..".
    QString shortName(const LabelSize& size) const;

    bool operator==(const LabelLine&) const = default;
};

// One printed row of labels, printed `count` times.
struct LabelRow {
    int count = 1;
    // Left to right; fewer than across only in a last row.
    QList<LabelLine> labels;
};

// What the labels page and the settings' test print hand to a label printer.
struct LabelJob {
    // Printed at the top of every label (the shop's name).
    QString title;
    LabelSize size;
    QList<LabelLine> lines;

    int copies() const;
    // At least one line has a label to print (copies of 1 or more).
    bool hasLabels() const;
    // One across: a row per line. Two across: the labels in order, two to a
    // row, with a row that repeats the very same lines folded into the
    // previous one's count.
    QList<LabelRow> rows() const;
};

} // namespace pos
