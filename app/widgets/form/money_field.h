#pragma once

#include <QLineEdit>
#include <functional>
#include <optional>

namespace pos {

// What a money field's text holds: an amount in paise, nothing (empty), or
// text that is not an amount.
struct MoneyEntry {
    std::optional<qint64> paise;
    bool valid = true;

    bool operator==(const MoneyEntry&) const = default;
};

// A rupee amount typed after a "₹ " prefix, read with the till's one rupee
// parser. The caller keeps the value: it hears each change of the entry.
class MoneyField : public QLineEdit {
    Q_OBJECT
public:
    explicit MoneyField(std::optional<qint64> paise = std::nullopt, std::function<void(const MoneyEntry&)> onChanged = {},
        QWidget* parent = nullptr);

    MoneyEntry entry() const { return read(text()); }
    // Sets the text of an amount; the caller is not told of its own value.
    void setPaise(std::optional<qint64> paise);

    // Empty (or spaces) is no amount and valid; else the parser decides.
    static MoneyEntry read(const QString& text);
    // The text a field shows for an amount: "120", "120.50", "0.05".
    static QString textOf(qint64 paise);

private:
    std::function<void(const MoneyEntry&)> m_onChanged;
    bool m_setting = false;
};

} // namespace pos
