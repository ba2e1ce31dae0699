/*
 * Turns detail lines into Qt widgets and builds the cards used when there are no lines to show: a
 * note, a loading card and a failed one. detailWidgets() picks a widget by the kind of each line,
 * and headings, alerts and notes share one label builder. The results get no parent here; the
 * caller places them.
 */
#include "pages/wholesale/wholesale_detail.h"

#include "theme/app_colors.h"
#include "theme/text_style.h"
#include "widgets/cards/app_card.h"
#include "widgets/controls/turning_bar.h"
#include "widgets/form/form_error.h"
#include "widgets/page/detail_card.h"
#include "widgets/page/key_value_row.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace pos::wholesale {

namespace {

QLabel* wholesaleTextLine(const QString& text, const TextStyle& style)
{
    auto* label = new QLabel(text);
    // QLabel would otherwise guess the format and render text that looks like HTML as markup.
    // Names and reasons from the server must appear as written.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    style.applyTo(label);
    return label;
}

} // namespace

// Keeps the order of the lines. The kind decides which field is read: a heading shows its label,
// an alert or a note its value, and the other field is ignored.
QList<QWidget*> detailWidgets(const QList<DetailLine>& lines)
{
    QList<QWidget*> out;
    for (const DetailLine& line : lines) {
        switch (line.kind) {
        case DetailLine::Kind::keyValue:
        case DetailLine::Kind::strong:
            // Both kinds use the same row widget; the last argument is true for a strong line
            // alone.
            out.append(new KeyValueRow(line.label, line.value, line.kind == DetailLine::Kind::strong));
            break;
        case DetailLine::Kind::divider: {
            auto* rule = new QFrame;
            rule->setFrameShape(QFrame::HLine);
            rule->setProperty("role", "divider");
            out.append(rule);
            break;
        }
        case DetailLine::Kind::heading:
            out.append(wholesaleTextLine(line.label, AppTextStyles::bodyStrong().withSize(14)));
            break;
        case DetailLine::Kind::alert: {
            QLabel* label = wholesaleTextLine(line.value, AppTextStyles::body().withColor(AppColors::negative()));
            label->setObjectName(QStringLiteral("detailAlert"));
            out.append(label);
            break;
        }
        case DetailLine::Kind::note:
            out.append(wholesaleTextLine(line.value, AppTextStyles::muted().withSize(12)));
            break;
        }
    }
    return out;
}

AppCard* noteCard(const QString& name, const QString& text)
{
    auto* label = new QLabel(text);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    AppTextStyles::muted().withSize(14).applyTo(label);
    return new AppCard(label);
}

QWidget* loadingDetail(const QString& name, const QString& title)
{
    // The card carries the caller's name, while the bar inside has one fixed name for all loading
    // cards.
    auto* card = new DetailCard({.title = title, .children = {centredTurningBar(QStringLiteral("wholesaleDetailLoading"))}});
    card->setObjectName(name);
    return card;
}

QWidget* failedDetail(const QString& name, const QString& title, const QString& sentence)
{
    auto* error = new FormError(QStringLiteral("wholesaleDetailError"), nullptr);
    // The sentence is shown as given, so the caller words the failure.
    error->setMessage(sentence);
    auto* card = new DetailCard({.title = title, .children = {error}});
    card->setObjectName(name);
    return card;
}

} // namespace pos::wholesale
