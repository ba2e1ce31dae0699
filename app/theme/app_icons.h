#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

namespace pos {

// The till's line icons, drawn here (the build carries no SVG support).
// Drawn in black; components tint them with tinted().
enum class AppIcon {
    search,
    scan,
    chevronDown,
    chevronUp,
    chevronRight,
    copy,
    check,
    globe,
    cart,
    filterOff,
    receipt,
    add,
    people,
    store,
    // The shell's routes and bars.
    dashboard,
    box,
    qrCode,
    posTerminal,
    clipboardReturn,
    clipboard,
    invoice,
    payments,
    priceTag,
    document,
    longReceipt,
    lorry,
    inventory,
    barChart,
    gear,
    menu,
    alertCircle,
    cloudOff,
    cloudDone,
    cloudUpload,
    calendar,
    logout,
    person,
};

QIcon appIcon(AppIcon which);

// The icon as one colour at the given size: every drawn pixel takes the colour.
QPixmap tinted(const QIcon& icon, const QColor& color, int size);
QIcon tintedIcon(const QIcon& icon, const QColor& color, int size);

} // namespace pos
