#pragma once

#include <QWidget>

class QLabel;

namespace pos {

// One line of a detail card: the label in grey on the left half, the value
// right-aligned on the right half, wrapping when long; semi-bold when strong.
class KeyValueRow : public QWidget {
    Q_OBJECT
public:
    KeyValueRow(const QString& label, const QString& value, bool strong = false, QWidget* parent = nullptr);

    void setValue(const QString& value);
    QLabel* labelPart() const { return m_label; }
    QLabel* valuePart() const { return m_value; }

private:
    QLabel* m_label;
    QLabel* m_value;
};

// The back-office pages' name for it.
using KeyValue = KeyValueRow;

} // namespace pos
