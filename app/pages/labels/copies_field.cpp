/*
 * A line edit that reports typed copies to its owner but never changes m_value from typing. The
 * owner answers through setValue, and m_value is what the field falls back to on losing focus. Key
 * presses are remembered so that undoScan can take back a scanner's burst.
 */
#include "pages/labels/copies_field.h"

#include "theme/text_style.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>

namespace pos {

CopiesField::CopiesField(const QString& key, int value, std::function<void(int)> onChanged, QWidget* parent) :
    QLineEdit(QString::number(value), parent), m_value(value), m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("copies-") + key);
    setMaxLength(3);
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), this));
    setAlignment(Qt::AlignCenter);
    setFixedWidth(56);
    AppTextStyles::body().withSize(14).applyTo(this);
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (const std::optional<int> n = read(text); n && m_onChanged) {
            m_onChanged(*n);
        }
    });
}

void CopiesField::setValue(int value)
{
    m_value = value;
    // While the cashier types, only m_value moves; focusOutEvent brings the text in line later.
    if (!hasFocus()) {
        setText(QString::number(value));
    }
}

std::optional<int> CopiesField::read(const QString& text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok || n <= 0) {
        return std::nullopt;
    }
    return n;
}

void CopiesField::keyPressEvent(QKeyEvent* event)
{
    static constexpr qsizetype kKeptKeys = 64;
    const QString typed = event->text();
    // Recorded before QLineEdit handles the key, so even a character the validator or the length
    // limit refuses has its entry, and undoScan can count back by the code's length.
    if (typed.size() == 1 && typed.front().unicode() >= 32) {
        m_beforeKeys.append(BeforeKey{text(), m_value});
        if (m_beforeKeys.size() > kKeptKeys) {
            m_beforeKeys.removeFirst();
        }
    }
    QLineEdit::keyPressEvent(event);
}

void CopiesField::undoScan(const QString& code)
{
    if (code.isEmpty() || m_beforeKeys.isEmpty()) {
        return;
    }
    // With 7 entries and a code of 5 characters this takes index 2, the state before the burst's
    // first key. With fewer entries than characters it takes the oldest.
    const BeforeKey before = m_beforeKeys.at(qMax<qsizetype>(0, m_beforeKeys.size() - code.size()));
    m_beforeKeys.clear();
    setText(before.text);
    // setText does not emit textEdited, so the old number has to be reported by hand.
    if (before.value != m_value && m_onChanged) {
        m_onChanged(before.value);
    }
}

void CopiesField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    setText(QString::number(m_value));
}

} // namespace pos
