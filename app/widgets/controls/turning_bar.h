#pragma once

#include <QString>

class QProgressBar;
class QWidget;

namespace pos {

// A bar that turns without an amount (work under way), `height` high.
QProgressBar* turningBar(int height);

// A box with a 160 by 4 turning bar, named `name`, centred in it: what a
// detail pane shows while its record loads.
QWidget* centredTurningBar(const QString& name);

} // namespace pos
