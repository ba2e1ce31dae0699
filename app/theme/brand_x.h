#pragma once

#include "theme/brand_colors.h"

#include <QEvent>
#include <functional>

class QObject;
class QWidget;

namespace pos {

// How a component finds the brand colours of the theme it stands in: the
// nearest ancestor that carries them, then the application, else the
// default palette.
class BrandX {
public:
    static BrandColors brand(const QWidget* widget);

    // Attaches the colours to a window (or the application) and tells every
    // widget under it to look again.
    static void attach(QObject* holder, const BrandColors& colors);
    static std::optional<BrandColors> attached(const QObject* holder);

    // Sent to each widget under a holder whose colours changed.
    static QEvent::Type changeEventType();
};

// Calls onBrand with the widget's brand colours when it is first polished,
// when it moves under another parent and when the theme's colours change,
// for as long as the widget lives. Works for any widget class.
void followBrand(QWidget* widget, std::function<void(const BrandColors&)> onBrand);

} // namespace pos
