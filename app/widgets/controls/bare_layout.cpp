/*
 * Creates layouts without margins and exchanges one widget of a box layout for another.
 */
#include "widgets/controls/bare_layout.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace pos {

QVBoxLayout* bareColumn(QWidget* parent, int spacing)
{
    auto* column = new QVBoxLayout(parent);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

QHBoxLayout* bareRow(QWidget* parent, int spacing)
{
    auto* row = new QHBoxLayout(parent);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    return row;
}

void swapWidget(QBoxLayout* column, QWidget* old, QWidget* next)
{
    // Looked up before the removal, which would lose the place; -1, for no old widget or one not
    // in this layout, appends the new one.
    const int at = old ? column->indexOf(old) : -1;
    if (old) {
        old->hide();
        column->removeWidget(old);
        old->setParent(nullptr);
        old->deleteLater();
    }
    if (next) {
        column->insertWidget(at < 0 ? column->count() : at, next);
    }
}

} // namespace pos
