#pragma once

#include "pages/wholesale/wholesale_rules.h"

#include <QList>
#include <QString>

class QWidget;

namespace pos {

class AppCard;

namespace wholesale {

// The widgets of a detail card's lines; the card takes them.
QList<QWidget*> detailWidgets(const QList<DetailLine>& lines);
// A card with one centred grey sentence (nothing shown, no selection).
AppCard* noteCard(const QString& name, const QString& text);
// A detail card that is still loading: its title over a spinner.
QWidget* loadingDetail(const QString& name, const QString& title);
// A detail card whose read failed: its title over the sentence.
QWidget* failedDetail(const QString& name, const QString& title, const QString& sentence);

} // namespace wholesale
} // namespace pos
