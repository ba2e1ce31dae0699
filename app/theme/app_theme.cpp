/*
 * Turns one set of brand colours into a palette and a style sheet, then puts both on the whole
 * application or on one window. build() only computes: it fills the palette roles and has
 * sheetFor() swap the % tokens of a sheet template for colours. Nothing on screen changes until
 * one of the apply() overloads runs. Both set the palette and sheet first and attach the brand
 * colours last, so widgets that paint themselves through BrandX are told once the rest is in
 * place. The neutral colours come from AppColors, the accents from BrandColors.
 */
#include "theme/app_theme.h"

#include "theme/app_colors.h"
#include "theme/brand_x.h"
#include "theme/plain_text_labels.h"
#include "theme/tone_colors.h"

#include <QApplication>
#include <QWidget>

namespace pos {

namespace {

// Every rule styles a role; a component sets the role, never a colour.
QString sheetFor(const BrandColors& b)
{
    // Each %name token needs a matching replace() below; one without it would stay in the sheet as
    // text Qt can't parse. Selectors such as [role="search"] or [chosen="true"] read dynamic
    // properties, which Qt evaluates when it polishes a widget, so a component that changes one
    // later must re-polish the widget for its look to follow.
    QString sheet = QStringLiteral(R"(
QWidget[role="page"] { background: %page; }
QToolTip { background: %card; color: %text; border: 1px solid %border; padding: 4px 6px; }
QPushButton[role="headerPrimary"] {
  background: %primary; color: %onPrimary; border: none; border-radius: 10px;
  padding: 18px 22px; font-weight: 600; font-size: 14px;
}
QPushButton[role="headerPrimary"]:pressed { background: %primaryPressed; }
QPushButton[role="headerPrimary"]:disabled { background: %border; color: %muted; }
QPushButton[role="headerSecondary"] {
  background: %card; color: %primary; border: 1px solid %border; border-radius: 10px;
  padding: 17px 21px; font-weight: 600; font-size: 14px;
}
QPushButton[role="headerSecondary"]:pressed { background: %tint; }
QPushButton[role="headerSecondary"]:disabled { color: %muted; }
QLineEdit[role="search"] {
  background: %card; color: %text; border: 1px solid %primary35; border-radius: 12px;
  padding: 0 4px; font-size: 14px; selection-background-color: %primary; selection-color: %onPrimary;
}
QLineEdit[role="search"]:focus { border: 1px solid %primary; }
QLineEdit[role="search"] QToolButton { border: none; background: transparent; }
QFrame[role="filterBox"] { background: %card; border: 1px solid %border; border-radius: 10px; }
QFrame[role="filterBox"][chosen="true"] { border: 1px solid %primary; }
QFrame[role="filterBox"]:focus { border: 1px solid %primary; }
QFrame[role="dropdownBox"] { background: %card; border: 1px solid %border; border-radius: 12px; }
QPushButton[role="clearFilters"] {
  background: %primary08; color: %primary; border: none; border-radius: 10px;
  padding: 0 14px; font-size: 13px; font-weight: 500;
}
QPushButton[role="clearFilters"]:pressed { background: %primary16; }
QToolButton[role="textButton"] {
  background: transparent; color: %primary; border: none; border-radius: 6px;
  padding: 6px 8px; font-size: 13px; font-weight: 500;
}
QToolButton[role="textButton"]:pressed { background: %tint; }
QToolButton[role="textButton"]:disabled { color: %muted; }
QFrame[role="detailBox"] { background: %page; border: 1px solid %border; border-radius: 8px; }
QFrame[role="detailBox"] QPlainTextEdit { background: transparent; border: none; color: %muted; }
QFrame[role="statusBar"] { background: %card; border: none; border-top: 1px solid %border; }
QMenu[role="boxMenu"] { background: %card; border: 1px solid %border; padding: 4px 0; }
QMenu[role="boxMenu"]::item { padding: 0 16px; min-height: 48px; max-height: 48px; color: %text; font-size: 14px; }
QMenu[role="boxMenu"]::item:selected { background: %tint; }
QPushButton[role="quickRange"] {
  background: %page; color: %text; border: none; border-radius: 10px;
  padding: 10px 16px; font-size: 13px; font-weight: 500;
}
QPushButton[role="quickRange"]:checked { background: %primary; color: %onPrimary; }
QScrollBar[role="onSidebar"]:vertical { background: transparent; width: 8px; margin: 2px 2px 2px 0; }
QScrollBar[role="onSidebar"]::handle:vertical { background: %sidebarHandle; border-radius: 3px; min-height: 32px; }
QScrollBar[role="onSidebar"]::add-line:vertical, QScrollBar[role="onSidebar"]::sub-line:vertical { height: 0; }
QScrollBar[role="onSidebar"]::add-page:vertical, QScrollBar[role="onSidebar"]::sub-page:vertical { background: transparent; }
)");
    const QColor primary = b.primary;
    // Black at 12% leaves 88% of each channel: a primary of #2F6FED (47, 111, 237) becomes about
    // (41, 98, 209).
    const QColor pressed = blendOver(QColor(Qt::black), 0.12, primary);
    // The order matters: replace() swaps every match, and "%primary" is also the start of
    // "%primaryPressed", "%primary35", "%primary08" and "%primary16". Were it replaced first,
    // "%primaryPressed" would end up as "#2f6fedPressed". "%onPrimary" isn't caught by it, because
    // the match is case-sensitive and includes the percent sign. A new token that begins with an
    // existing one must go ahead of it.
    sheet.replace(QStringLiteral("%primaryPressed"), pressed.name())
        .replace(QStringLiteral("%primary35"), AppColors::css(AppColors::withAlpha(primary, 0.35)))
        .replace(QStringLiteral("%primary08"), AppColors::css(tintOf(primary, TintLevel::Wash)))
        .replace(QStringLiteral("%primary16"), AppColors::css(AppColors::withAlpha(primary, 0.16)))
        .replace(QStringLiteral("%primary"), primary.name())
        .replace(QStringLiteral("%onPrimary"), b.onPrimary.name())
        .replace(QStringLiteral("%sidebarHandle"), AppColors::css(AppColors::withAlpha(b.sidebarText, 0.3)))
        .replace(QStringLiteral("%tint"), b.primaryTint.name())
        .replace(QStringLiteral("%page"), AppColors::page().name())
        .replace(QStringLiteral("%card"), AppColors::card().name())
        .replace(QStringLiteral("%text"), AppColors::text().name())
        .replace(QStringLiteral("%muted"), AppColors::secondaryText().name())
        .replace(QStringLiteral("%border"), AppColors::border().name());
    return sheet;
}

} // namespace

// Touches no widget and keeps no state, so a theme can be built ahead of time, compared or applied
// more than once.
AppTheme AppTheme::build(const BrandColors& colors)
{
    QPalette p;
    const QColor text = AppColors::text();
    const QColor muted = AppColors::secondaryText();
    // Active and Inactive get the same colours, so a window doesn't change its look when it loses
    // focus. Disabled is set apart, further down.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Window, AppColors::page());
        p.setColor(group, QPalette::WindowText, text);
        p.setColor(group, QPalette::Base, AppColors::card());
        p.setColor(group, QPalette::AlternateBase, AppColors::page());
        p.setColor(group, QPalette::Text, text);
        p.setColor(group, QPalette::Button, AppColors::card());
        p.setColor(group, QPalette::ButtonText, text);
        p.setColor(group, QPalette::PlaceholderText, muted);
        // Selections and links follow the brand. HighlightedText must be the colour chosen to be
        // read on the primary, since it is drawn on Highlight.
        p.setColor(group, QPalette::Highlight, colors.primary);
        p.setColor(group, QPalette::HighlightedText, colors.onPrimary);
        p.setColor(group, QPalette::Link, colors.primary);
        p.setColor(group, QPalette::LinkVisited, colors.primary);
        p.setColor(group, QPalette::ToolTipBase, AppColors::card());
        p.setColor(group, QPalette::ToolTipText, text);
        // Styles draw frames, bevels and separators from these four roles. Giving them neutral
        // colours keeps the edges of widgets without a role in line with the %border and %card
        // parts of the sheet.
        p.setColor(group, QPalette::Mid, AppColors::border());
        p.setColor(group, QPalette::Light, AppColors::card());
        p.setColor(group, QPalette::Midlight, AppColors::page());
        p.setColor(group, QPalette::Dark, muted);
    }
    // Only the roles that must differ when a widget is disabled are set here: its texts turn
    // muted, and its fields and buttons take the page colour in place of the card colour. Using
    // setColor() without a group would overwrite the active colours as well.
    p.setColor(QPalette::Disabled, QPalette::WindowText, muted);
    p.setColor(QPalette::Disabled, QPalette::Text, muted);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, muted);
    p.setColor(QPalette::Disabled, QPalette::Window, AppColors::page());
    p.setColor(QPalette::Disabled, QPalette::Base, AppColors::page());
    p.setColor(QPalette::Disabled, QPalette::Button, AppColors::page());
    AppTheme theme;
    // The colours travel with the theme because apply() attaches them for widgets that can't be
    // styled by palette or sheet alone.
    theme.brand = colors;
    theme.palette = p;
    theme.styleSheet = sheetFor(colors);
    return theme;
}

// Calling it again with another theme replaces the palette, the sheet and the attached colours,
// which is how a brand change reaches windows that are already open.
void AppTheme::apply(QApplication& app) const
{
    // Only this overload makes the call; theming a single window leaves it out, as it works on the
    // application object.
    showLabelsAsPlainText(app);
    QApplication::setPalette(palette);
    app.setStyleSheet(styleSheet);
    // Comes last because followers read the colours back during this call. One that ran earlier,
    // while the palette or sheet was being set, still saw the previous brand and is corrected now.
    BrandX::attach(&app, brand);
}

// The palette and sheet set on root cascade to its children, and the attached colours are found
// there before the application's, so one window can show another brand than the rest. root must
// not be null.
void AppTheme::apply(QWidget* root) const
{
    root->setPalette(palette);
    root->setStyleSheet(styleSheet);
    BrandX::attach(root, brand);
}

} // namespace pos
