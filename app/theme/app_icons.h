#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

namespace pos {

// The till's one icon set: line icons stroked on one 24 by 24 grid, drawn
// here (the build carries no SVG support) at whatever size is asked. Drawn in
// black; components colour them with tinted().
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
    // The customers page.
    star,
    shoppingBag,
    phone,
    mail,
    mapPin,
    pencil,
    moreVertical,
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
    // The sign-in and status screens.
    link,
    badge,
    lock,
    block,
    pause,
    systemUpdate,
    wifiOff,
    backspace,
    // The summary cards.
    trendingUp,
    trendingDown,
    // A filled disc with "!" cut out.
    alertFilled,
    // A filled disc with a check cut out.
    checkFilled,
    checkCircleOutline,
    // Bars standing on a base line.
    barChartBase,
    cloudSync,
    // The cards' rounder cloud, struck through.
    cloudSlash,
    wallet,
    // The billing chips and the held bills' discard button.
    holdBill,
    heldBills,
    undo,
    exchange,
    percent,
    bin,
    sweep,
    discard,
    // The reports page: its breakdown cards, channels and export.
    pieChart,
    donutChart,
    download,
    chatBubble,
    // The settings screen.
    wifi,
    history,
    printer,
    refresh,
    image,
    flag,
    // The purchases page's pending-delivery figure.
    clock,
    // The barcode labels page.
    minus,
    close,
    paperPlane,
    // The label printer card's "Measure the labels".
    ruler,
};

QIcon appIcon(AppIcon which);

// The icon as one colour at the given size: every drawn pixel takes the colour.
QPixmap tinted(const QIcon& icon, const QColor& color, int size);
QIcon tintedIcon(const QIcon& icon, const QColor& color, int size);
// A filled round dot of `size` pixels (a legend swatch, a status light).
QPixmap filledDot(const QColor& color, int size);
// The icon in `ink`, `glyph` pixels, centred on a square of `side` with
// corners of `radius` filled in `ground` (a card's or a row's badge).
QPixmap iconTile(const QIcon& icon, const QColor& ink, const QColor& ground, int side, int radius, int glyph);

} // namespace pos
