/*
 * Builds a dashboard card once, in its constructor, from the given parameters. The content widget
 * holds a column: a row with the icon badge beside label and value, then a trend or a note, then
 * an alert, these last ones only when given. The local helpers make the icons and the trend line,
 * and trendIsFalling decides both arrow and colour, so the two agree. No pointers to the parts are
 * kept, so a new figure needs a new card.
 */
#include "widgets/cards/stat_card.h"

#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/text_style.h"
#include "theme/tone_colors.h"
#include "widgets/cards/chart_math.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/elided_label.h"
#include "widgets/controls/fit_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace pos {

namespace {

QLabel* iconBadge(const QIcon& icon, const QColor& color, QWidget* parent)
{
    auto* badge = new QLabel(parent);
    badge->setObjectName(QStringLiteral("statIconBadge"));
    badge->setFixedSize(44, 44);
    badge->setPixmap(iconTile(icon, color, tintOf(color, TintLevel::Edge), 44, 12, 24));
    return badge;
}

QLabel* iconLabel(AppIcon which, const QColor& color, int size, const char* name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFixedSize(size, size);
    label->setPixmap(tinted(appIcon(which), color, size));
    return label;
}

// Lays out arrow, trend and optional caption in one row. The trend label is not elided, so when
// space is short the caption gives way.
QWidget* trendLine(const QString& trend, const std::optional<QString>& caption, QWidget* parent)
{
    const QColor color = StatCard::trendColor(trend);
    auto* line = new QWidget(parent);
    line->setObjectName(QStringLiteral("statTrend"));
    auto* row = bareRow(line, 0);
    row->addWidget(iconLabel(trendIsFalling(trend) ? AppIcon::trendingDown : AppIcon::trendingUp, color, 16,
        trendIsFalling(trend) ? "statTrendFalling" : "statTrendRising", line));
    row->addSpacing(4);
    auto* text = new QLabel(trend, line);
    text->setObjectName(QStringLiteral("statTrendText"));
    // Plain text, so that a trend holding markup characters is shown as written.
    text->setTextFormat(Qt::PlainText);
    TextStyle{color, 12, 600}.applyTo(text);
    row->addWidget(text);
    if (caption) {
        row->addSpacing(6);
        auto* cap = new ElidedLabel(*caption, line);
        cap->setObjectName(QStringLiteral("statTrendCaption"));
        AppTextStyles::caption().applyTo(cap);
        row->addWidget(cap, 1);
    } else {
        // With no caption to take up the rest of the row, the stretch keeps arrow and text at the
        // left.
        row->addStretch(1);
    }
    return line;
}

} // namespace

// The base is given no child at first; the content is built here and handed over by setChild at
// the end.
StatCard::StatCard(const Params& params, QWidget* parent) :
    AppCard(nullptr, {16, 16, 16, 16}, tintOf(params.color, TintLevel::Row), tintOf(params.color, TintLevel::Edge), parent)
{
    setObjectName(QStringLiteral("statCard"));
    auto* content = new QWidget;
    auto* column = bareColumn(content, 0);
    // This stretch and the one at the end share the spare height, so the content sits in the
    // middle of a taller card.
    column->addStretch(1);

    auto* top = new QHBoxLayout;
    top->setSpacing(0);
    top->addWidget(iconBadge(params.icon, params.color, content), 0, Qt::AlignVCenter);
    top->addSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto* label = new ElidedLabel(params.label, content);
    label->setObjectName(QStringLiteral("statLabel"));
    AppTextStyles::muted().applyTo(label);
    texts->addWidget(label);
    texts->addSpacing(2);
    auto* value = new FitLabel(params.value, content);
    value->setObjectName(QStringLiteral("statValue"));
    AppTextStyles::figure().applyTo(value);
    texts->addWidget(value);
    // The texts take the width left over by the fixed badge.
    top->addLayout(texts, 1);
    column->addLayout(top);
    column->addSpacing(12);

    // The note is for a period with nothing to compare against; a trend wins.
    if (params.trend) {
        column->addWidget(trendLine(*params.trend, params.trendCaption, content));
    } else if (params.note) {
        auto* note = new ElidedLabel(*params.note, content);
        note->setObjectName(QStringLiteral("statNote"));
        AppTextStyles::caption().applyTo(note);
        column->addWidget(note);
    }
    // Independent of the choice above: an alert can follow a trend, a note or neither.
    if (params.alert) {
        // Nothing is attached to the line yet, so it takes no press.
        auto* alert = new QWidget(content);
        alert->setObjectName(QStringLiteral("statAlert"));
        auto* row = bareRow(alert, 0);
        row->addWidget(iconLabel(AppIcon::alertFilled, AppColors::negative(), 14, "statAlertIcon", alert));
        row->addSpacing(6);
        auto* text = new ElidedLabel(*params.alert, alert);
        text->setObjectName(QStringLiteral("statAlertText"));
        TextStyle{AppColors::negative(), 12, 600}.applyTo(text);
        row->addWidget(text, 1);
        column->addWidget(alert);
    }
    column->addStretch(1);
    setChild(content);
}

QColor StatCard::trendColor(const QString& trend)
{
    return trendIsFalling(trend) ? AppColors::negative() : AppColors::positive();
}

} // namespace pos
