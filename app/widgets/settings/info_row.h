#pragma once

#include <QWidget>

class QLabel;

namespace pos {

// One fact of the terminal: the label in grey on four tenths of the width,
// the value dark and right-aligned on the rest, a thin rule under the row.
class InfoRow : public QWidget {
    Q_OBJECT
public:
    InfoRow(const QString& label, const QString& value, QWidget* parent = nullptr);

    void setValue(const QString& value);
    QString value() const;

private:
    QLabel* m_value;
};

} // namespace pos
