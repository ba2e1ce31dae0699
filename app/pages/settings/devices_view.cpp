/*
 * Turns a device list, the chosen scanner and the keyboards switch into the choices, rows and
 * texts to show, without touching widgets or keeping state.
 */
#include "pages/settings/devices_view.h"

namespace pos {

DevicesView DevicesView::of(const std::vector<DeviceInfo>& devices, const std::optional<QString>& chosen, bool showKeyboards)
{
    DevicesView view;
    // The totals need a pass of their own: a keyboard listed before the real scanner must already
    // know that one follows.
    for (const DeviceInfo& d : devices) {
        view.keyboards += d.keyboard ? 1 : 0;
        view.realScanner |= d.kind == DeviceKind::barcodeScanner && !d.keyboard;
    }
    // With one real scanner and two keyboards, one of them chosen, the switch off hides just the
    // other keyboard. Without a real scanner nothing is hidden.
    const auto hidden
        = [&](const DeviceInfo& d) { return d.keyboard && !showKeyboards && view.realScanner && !(chosen && d.id == *chosen); };
    for (const DeviceInfo& d : devices) {
        if (hidden(d)) {
            continue;
        }
        view.rows.push_back(d);
        if (d.kind == DeviceKind::barcodeScanner) {
            view.scanners.emplace_back(d.id, d.name + QStringLiteral(" (") + d.detail + QLatin1Char(')'));
        }
    }
    view.scannerHint = view.scanners.empty() ? QStringLiteral("No scanner found") : QStringLiteral("Not selected");
    view.scannerHelp = !view.realScanner && view.keyboards > 0
        ? QStringLiteral("Many scanners call themselves a keyboard: pick the one that is not your keyboard, or tap Test scanner "
                         "and scan any barcode.")
        : QStringLiteral("Plug it in and tap Refresh if it is not listed.");
    // The button appears only where the switch makes a difference. Its number counts every
    // keyboard found, a chosen one included.
    if (view.keyboards > 0 && view.realScanner) {
        view.keyboardsButton = showKeyboards
            ? QStringLiteral("Hide keyboards")
            : QStringLiteral("Show keyboards (%1): my scanner is not listed").arg(view.keyboards);
    }
    return view;
}

QString DevicesView::lastScanLine(const QString& code)
{
    return QStringLiteral("A scanner is working on this till: it read ") + code + QLatin1Char('.');
}

QString DevicesView::nothingFoundText()
{
    return QStringLiteral("Nothing found. Plug in the printer or scanner (a printer also needs adding to this computer with its "
                          "driver), then tap Refresh.");
}

} // namespace pos
