/*
 * Builds progress bars without a known amount, alone or centred in a box; both come back without a
 * parent, for the caller to place.
 */
#include "widgets/controls/turning_bar.h"

#include <QProgressBar>
#include <QVBoxLayout>

namespace pos {

QProgressBar* turningBar(int height)
{
    auto* bar = new QProgressBar;
    // An equal minimum and maximum of 0 is what makes Qt show a busy bar.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedHeight(height);
    return bar;
}

QWidget* centredTurningBar(const QString& name)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    QProgressBar* bar = turningBar(4);
    bar->setObjectName(name);
    bar->setFixedWidth(160);
    column->addStretch(1);
    column->addWidget(bar, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return box;
}

} // namespace pos
