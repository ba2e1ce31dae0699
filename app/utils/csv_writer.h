#pragma once

#include <QList>
#include <QString>

namespace pos {

// One cell of a CSV row. Text from people or the server is guarded: a
// spreadsheet runs a cell starting with = + - @, a tab or a carriage return
// as a formula, so such a text gets an apostrophe in front. Figures the
// till writes itself (money, counts) are never guarded, so "-2.50" stays a
// number.
class CsvCell {
public:
    CsvCell(const QString& text) : m_text(text), m_guarded(true) { }
    CsvCell(const char* text) : CsvCell(QString::fromUtf8(text)) { }

    // Paise as rupees with two decimals, no sign but "-", no grouping.
    static CsvCell money(qint64 paise);
    static CsvCell count(qint64 value);

    // The cell as written: guarded, then quoted when it holds a double
    // quote, a comma, a line feed or a carriage return.
    QString written() const;

private:
    CsvCell(QString text, bool guarded) : m_text(std::move(text)), m_guarded(guarded) { }

    QString m_text;
    bool m_guarded;
};

// Rows of cells separated by "," and a single line feed, no line feed after
// the last row and no byte-order mark.
class CsvWriter {
public:
    CsvWriter& row(const QList<CsvCell>& cells);
    CsvWriter& emptyRow();

    QString text() const;
    QByteArray utf8() const { return text().toUtf8(); }

private:
    QStringList m_rows;
};

} // namespace pos
