#pragma once

#include <QLineEdit>
#include <QList>
#include <functional>
#include <optional>

namespace pos {

// The number of labels of one line. Each whole number above 0 is reported
// as typed; while the cashier types the text is left alone, and once the
// field lets go of the focus it shows the line's copies again.
class CopiesField final : public QLineEdit {
    Q_OBJECT
public:
    CopiesField(const QString& key, int value, std::function<void(int)> onChanged, QWidget* parent = nullptr);

    void setValue(int value);

    // A scanner's burst typed `code` here: it was never a number of labels.
    // The field goes back to what it held before the burst's first key
    // and, when the copies moved meanwhile, reports the old number.
    void undoScan(const QString& code);

    // What a typed text sets: a whole number above 0; none for empty or 0.
    static std::optional<int> read(const QString& text);

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int m_value;
    std::function<void(int)> m_onChanged;
    // The text and the copies before each of the last typed characters,
    // oldest first; enough for the longest code a scanner sends.
    struct BeforeKey {
        QString text;
        int value;
    };
    QList<BeforeKey> m_beforeKeys;
};

} // namespace pos
