/*
 * Builds one labelled edit, of a single line or several, and reports its text to onChanged. The
 * constructor sets just one of m_line and m_lines, and text() and edit() go by which one that is.
 * An error goes to the form field as words and to the edit as a property that restyle() reads for
 * the outline, so the property has to be set before restyling.
 */
#include "widgets/settings/text_setting.h"

#include "theme/app_colors.h"
#include "theme/brand_x.h"
#include "theme/text_style.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/form/form_field.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace pos {

TextSetting::TextSetting(
    const QString& label, const QString& value, std::function<void(const QString&)> onChanged, Options options, QWidget* parent) :
    QWidget(parent)
{
    setObjectName(QStringLiteral("textSetting"));
    QWidget* control = nullptr;
    if (options.maxLines > 1) {
        m_lines = new QPlainTextEdit(value);
        const int line = QFontMetrics(AppTextStyles::body().withSize(14).font()).lineSpacing();
        // The height is fixed from maxLines, not from the text: with a line spacing of 20 and
        // three lines it is 20 * 3 + 24 = 84. Longer text scrolls inside.
        m_lines->setFixedHeight(line * options.maxLines + 24);
        // textChanged also fires when code sets the text, unlike the line edit's textEdited, which
        // reports only the user's typing. The starting value is passed in before the connection,
        // so neither reports it.
        connect(m_lines, &QPlainTextEdit::textChanged, this, [this, onChanged] {
            if (onChanged) {
                onChanged(m_lines->toPlainText());
            }
        });
        control = m_lines;
    } else {
        m_line = new QLineEdit(value);
        m_line->setMinimumHeight(44);
        connect(m_line, &QLineEdit::textEdited, this, [onChanged](const QString& text) {
            if (onChanged) {
                onChanged(text);
            }
        });
        control = m_line;
    }
    // The style sheet in restyle() selects by this name, so both kinds of edit need it.
    control->setObjectName(QStringLiteral("textSettingEdit"));
    AppTextStyles::body().withSize(14).applyTo(control);
    control->setEnabled(options.enabled);
    FieldDecoration decoration = labelled(label, options.help);
    decoration.required = options.required;
    m_field = new FormField(decoration, control, this);
    auto* column = bareColumn(this);
    column->addWidget(m_field);
    followBrand(this, [this](const BrandColors&) { restyle(); });
    setError(options.error);
}

void TextSetting::setError(const std::optional<QString>& error)
{
    m_field->setError(error);
    edit()->setProperty("error", bool(error));
    restyle();
}

std::optional<QString> TextSetting::error() const { return m_field->error(); }

QString TextSetting::text() const { return m_line ? m_line->text() : m_lines->toPlainText(); }

QWidget* TextSetting::edit() const { return m_line ? static_cast<QWidget*>(m_line) : static_cast<QWidget*>(m_lines); }

void TextSetting::restyle()
{
    const QColor brand = BrandX::brand(this).primary;
    // The colours are picked here because Qt does not evaluate a property selector again by itself
    // when the property changes. A failed field keeps its error outline in focus too.
    const bool failed = edit()->property("error").toBool();
    const QString idle = AppColors::css(failed ? AppColors::negative() : AppColors::border());
    const QString focus = AppColors::css(failed ? AppColors::negative() : brand);
    edit()->setStyleSheet(
        QStringLiteral("#textSettingEdit { background: %1; border: 1px solid %2; border-radius: 10px; padding: 6px 12px; }"
                       "#textSettingEdit:focus { border: 1px solid %3; }"
                       "#textSettingEdit:disabled { background: %4; color: %5; }")
            .arg(AppColors::css(AppColors::card()), idle, focus, AppColors::css(AppColors::page()),
                AppColors::css(AppColors::secondaryText())));
}

} // namespace pos
