/*
 * Builds CSV text: each cell is turned into its written form when its row is added, and rows are
 * kept as finished lines until text() joins them.
 */
#include "utils/csv_writer.h"

namespace pos {

CsvCell CsvCell::money(qint64 paise)
{
    // Negating as unsigned also holds for the lowest qint64, whose positive value does not fit;
    // -205 gives 205, then "-2.05".
    const quint64 magnitude = paise < 0 ? quint64(0) - quint64(paise) : quint64(paise);
    const QString text = QStringLiteral("%1%2.%3")
                             .arg(paise < 0 ? QStringLiteral("-") : QString())
                             .arg(magnitude / 100)
                             .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
    return CsvCell(text, false);
}

CsvCell CsvCell::count(qint64 value) { return CsvCell(QString::number(value), false); }

QString CsvCell::written() const
{
    QString text = m_text;
    if (m_guarded && !text.isEmpty()) {
        const QChar first = text.front();
        if (first == u'=' || first == u'+' || first == u'-' || first == u'@' || first == u'\t' || first == u'\r') {
            text.prepend(u'\'');
        }
    }
    // Checked after the guard, so the apostrophe ends up inside the quotes: =A,B becomes "'=A,B".
    const bool quoted = text.contains(u'"') || text.contains(u',') || text.contains(u'\n') || text.contains(u'\r');
    if (!quoted) {
        return text;
    }
    // Doubled, an inner quote does not end the cell.
    text.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + text + u'"';
}

CsvWriter& CsvWriter::row(const QList<CsvCell>& cells)
{
    QStringList written;
    written.reserve(cells.size());
    for (const CsvCell& cell : cells) {
        written.append(cell.written());
    }
    m_rows.append(written.join(u','));
    return *this;
}

CsvWriter& CsvWriter::emptyRow()
{
    m_rows.append(QString());
    return *this;
}

QString CsvWriter::text() const { return m_rows.join(u'\n'); }

} // namespace pos
