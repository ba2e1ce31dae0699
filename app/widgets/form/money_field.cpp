/*
 * Turns rupee text into paise and back, and tells the caller of edits. Old and new text are
 * compared through read(), by amount and not letter by letter.
 */
#include "widgets/form/money_field.h"

#include "theme/text_style.h"
#include "utils/fmt.h"
#include "widgets/form/form_field.h"

namespace pos {

MoneyField::MoneyField(std::optional<qint64> paise, std::function<void(const MoneyEntry&)> onChanged, QWidget* parent) :
    QLineEdit(parent), m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("moneyField"));
    setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    AppTextStyles::body().withSize(14).applyTo(this);
    setFieldPrefix(this, QStringLiteral("₹ "));
    setPaise(paise);
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        // textChanged fires for setText() too, so m_setting marks the writes that come from
        // setPaise().
        if (m_setting || !m_onChanged) {
            return;
        }
        // A copy: the caller may rebuild the field while it hears the change.
        const auto onChanged = m_onChanged;
        onChanged(read(text));
    });
}

void MoneyField::setPaise(std::optional<qint64> paise)
{
    const QString next = paise ? textOf(*paise) : QString();
    // Typed "12.5" and a set 1250, written "12.50", both read as 1250 paise. Text that is no
    // amount differs from an empty entry, so setting no amount clears it.
    if (read(text()) == read(next)) {
        return; // keeps the cursor and what the cashier typed ("12.5" stays)
    }
    m_setting = true;
    setText(next);
    m_setting = false;
}

MoneyEntry MoneyField::read(const QString& text)
{
    if (text.trimmed().isEmpty()) {
        return {};
    }
    const std::optional<qint64> paise = parseRupeesToMinor(text);
    return MoneyEntry{paise, paise.has_value()};
}

QString MoneyField::textOf(qint64 paise)
{
    // The sign is kept apart because -5 / 100 is 0 and would lose it: -5 gives "-0.05".
    const QString sign = paise < 0 ? QStringLiteral("-") : QString();
    const qint64 whole = qAbs(paise) / 100;
    const qint64 part = qAbs(paise) % 100;
    if (part == 0) {
        return sign + QString::number(whole);
    }
    return sign + QString::number(whole) + QLatin1Char('.') + QStringLiteral("%1").arg(part, 2, 10, QLatin1Char('0'));
}

} // namespace pos
