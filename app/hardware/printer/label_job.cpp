/*
 * Works out what gets printed from a label job: price text, names cut to fit, the label total and
 * the printed rows. The width for a name comes from LabelLayout, which needs to know whether the
 * line has a price. Nothing here changes the job, so the calls may come in any order.
 */
#include "hardware/printer/label_job.h"

#include "hardware/printer/label_layout.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace pos {

std::optional<QString> LabelLine::priceText() const
{
    if (!price) {
        return std::nullopt;
    }
    const double p = *price;
    // 99.0 gives "Rs. 99" and 12.5 gives "Rs. 12.50". The finite check is needed because infinity
    // equals its own trunc().
    const bool whole = std::isfinite(p) && p == std::trunc(p);
    return QStringLiteral("Rs. ") + QString::number(p, 'f', whole ? 0 : 2);
}

QString LabelLine::shortName(const LabelSize& size) const
{
    const int chars = LabelLayout(size, price.has_value()).nameChars();
    const QList<uint> points = name.toUcs4();
    if (points.size() <= chars) {
        return name;
    }
    // Counted in code points, so a cut can't split a surrogate pair. nameChars() is at least 8,
    // which keeps this length positive.
    QString cut = QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()), chars - 2);
    while (!cut.isEmpty() && cut.back().isSpace()) {
        cut.chop(1);
    }
    return cut + QStringLiteral("..");
}

int LabelJob::copies() const
{
    // Summed in 64 bits so large copies can't overflow before the clamp.
    qint64 sum = 0;
    for (const LabelLine& l : lines) {
        sum += l.copies;
    }
    return int(std::clamp<qint64>(sum, INT_MIN, INT_MAX));
}

bool LabelJob::hasLabels() const
{
    return std::any_of(lines.begin(), lines.end(), [](const LabelLine& l) { return l.copies >= 1; });
}

QList<LabelRow> LabelJob::rows() const
{
    QList<LabelRow> out;
    if (size.across <= 1) {
        for (const LabelLine& l : lines) {
            if (l.copies >= 1) {
                out << LabelRow{l.copies, {l}};
            }
        }
        return out;
    }
    // Rows are told apart by which line entries they hold, not by value.
    QList<int> previous;
    QList<int> group;
    const auto flush = [&] {
        if (!out.isEmpty() && group == previous) {
            ++out.back().count;
        } else {
            LabelRow row;
            for (int i : group) {
                row.labels << lines[i];
            }
            out << row;
            previous = group;
        }
        group.clear();
    };
    for (int i = 0; i < lines.size(); ++i) {
        // Negative copies print nothing, and the cap bounds the inner loop.
        const int copies = std::clamp(lines[i].copies, 0, 1048576);
        for (int c = 0; c < copies; ++c) {
            group << i;
            if (group.size() == size.across) {
                flush();
            }
        }
    }
    if (!group.isEmpty()) {
        flush();
    }
    return out;
}

} // namespace pos
