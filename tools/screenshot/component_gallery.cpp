/*
 * Builds sample instances of the shared widgets and of the screens that take the shell's place,
 * each under a name the caller can ask for. componentMakers maps names to builders; galleryNames
 * lists the keys and makeGalleryWidget runs the builder for one. The gallery entry stacks the
 * results of the smaller builders into one page, so a change to one of them shows there too.
 * Sample data is fixed and the handlers given are empty, so the widgets can be looked at but do no
 * work. The caller owns the returned widget, which has no parent.
 */
#include "component_gallery.h"
#include "pages/login/device_disabled_screen.h"
#include "pages/login/service_blocked_screen.h"
#include "pages/login/sync_required_screen.h"

#include "theme/app_icons.h"
#include "widgets/cards/app_card.h"
#include "widgets/cards/card_header.h"
#include "widgets/controls/clear_filters_button.h"
#include "widgets/controls/dashed_box.h"
#include "widgets/controls/dropdown_box.h"
#include "widgets/controls/filter_box.h"
#include "widgets/controls/header_button.h"
#include "widgets/controls/initials_avatar.h"
#include "widgets/controls/option_picker.h"
#include "widgets/controls/payment_pill.h"
#include "widgets/controls/search_field.h"
#include "widgets/controls/tinted_pill.h"
#include "widgets/controls/view_all_link.h"
#include "widgets/dialogs/problem_details.h"
#include "widgets/page/brand_header.h"
#include "widgets/page/page_header_card.h"
#include "widgets/page/page_status_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <functional>
#include <map>
#include <optional>

namespace pos {

namespace {

// Sets widgets side by side from the left. Adding them to the layout makes them children of the
// returned widget, so callers can pass them straight from new and need not delete them.
QWidget* row(std::initializer_list<QWidget*> items)
{
    auto* out = new QWidget;
    auto* layout = new QHBoxLayout(out);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    for (QWidget* item : items) {
        layout->addWidget(item);
    }
    // Takes up the width left over, which would otherwise be spread between or into the items.
    layout->addStretch(1);
    return out;
}

// The last button is made without a callback while the other two get an empty one, so the shot
// holds both cases.
QWidget* pageHeader()
{
    return new PageHeaderCard(appIcon(AppIcon::receipt), QStringLiteral("Purchases"),
        QStringLiteral("Manage purchase orders, receive stock and track supplier invoices"),
        {new HeaderButton(appIcon(AppIcon::add), QStringLiteral("Create Purchase"), true, [] {}),
            new HeaderButton(appIcon(AppIcon::receipt), QStringLiteral("Close Day"), false, [] {}),
            new HeaderButton(appIcon(AppIcon::people), QStringLiteral("Suppliers"), false)});
}

QWidget* statusBar()
{
    auto* bar = new PageStatusBar(appIcon(AppIcon::cart), QStringLiteral("3 items in cart"), 1234.5);
    StatusBarSync sync;
    sync.online = true;
    // A fixed moment instead of the present time keeps this input the same from run to run.
    sync.lastSuccessAt = QDateTime(QDate(2026, 12, 14), QTime(21, 5));
    bar->setSync(sync);
    bar->setVersion(QStringLiteral("0.1.0"));
    return bar;
}

// Only the name is filled in. The other branding fields keep their defaults, which shows the
// header of a shop that has set nothing else.
QWidget* brandHeader()
{
    auto* header = new BrandHeader;
    PosBranding branding;
    branding.appName = QStringLiteral("Sharma General Stores");
    header->setBranding(branding);
    return header;
}

QWidget* formControls()
{
    SearchField::Params params;
    params.hint = QStringLiteral("Search product, barcode or SKU...");
    // The scan handler is set but empty, so the field is built as one that can scan while a press
    // does nothing.
    params.onScan = [] {};
    auto* out = new QWidget;
    auto* column = new QVBoxLayout(out);
    column->setSpacing(12);
    column->addWidget(new SearchField(params));
    // The first box has nothing chosen, given as std::nullopt, and the second has one of its
    // options chosen, so both states can be compared side by side.
    auto* categories
        = new FilterBox(QStringLiteral("All Categories"), {QStringLiteral("Grocery"), QStringLiteral("Dairy")}, std::nullopt, {});
    auto* status = new FilterBox(QStringLiteral("All Status"), {QStringLiteral("In Stock")}, QStringLiteral("In Stock"), {});
    // With a fixed width the boxes do not grow or shrink with the text they hold, so the two stay
    // equal beside each other.
    categories->setFixedWidth(200);
    status->setFixedWidth(200);
    column->addWidget(row({categories, status, new ClearFiltersButton({})}));
    // The value type is itself optional so that "no filter" can be an ordinary entry: std::nullopt
    // is the value of All Status and also the selected value, so the picker starts on that entry.
    auto* picker = new OptionPicker<std::optional<int>>(
        {{std::nullopt, QStringLiteral("All Status")}, {1, QStringLiteral("Open")}}, std::nullopt, {}, appIcon(AppIcon::receipt));
    picker->setFixedWidth(220);
    auto* box = new DropdownBox(QStringLiteral("Last 7 days"));
    box->setFixedWidth(220);
    column->addWidget(row({picker, box}));
    return out;
}

// Puts the small widgets on one sheet: a card with a full header and link, a dashed placeholder,
// and a row of avatars and pills.
QWidget* smallComponents()
{
    auto* out = new QWidget;
    auto* column = new QVBoxLayout(out);
    column->setSpacing(12);
    auto* card = new AppCard(new CardHeader(appIcon(AppIcon::receipt), QStringLiteral("Recent Sales"), QStringLiteral("Today"),
                                 new ViewAllLink(QStringLiteral("View All"))),
        {20, 20, 20, 20});
    column->addWidget(card);
    column->addWidget(new DashedBox(new QLabel(QStringLiteral("No held bills")), 80));
    // Variants stand next to each other for comparison: the avatar with its flag on and off, the
    // tinted pill in two colours and the payment pill for three of the methods.
    column->addWidget(row({new InitialsAvatar(QStringLiteral("RS"), 40, true),
        new InitialsAvatar(QStringLiteral("AK"), 40, false), new TintedPill(QStringLiteral("Online"), QColor(0x10, 0xB9, 0x81)),
        new TintedPill(QStringLiteral("B2B"), QColor(0x8B, 0x5C, 0xF6)), new PaymentPill(PaymentMethod::cash),
        new PaymentPill(PaymentMethod::upi), new PaymentPill(PaymentMethod::split)}));
    return out;
}

QWidget* gallery()
{
    auto* out = new QWidget;
    auto* column = new QVBoxLayout(out);
    // The bottom margin is zero so that the status bar, added last, sits against the lower edge of
    // the page.
    column->setContentsMargins(20, 20, 20, 0);
    column->setSpacing(16);
    column->addWidget(brandHeader());
    column->addWidget(pageHeader());
    column->addWidget(formControls());
    column->addWidget(smallComponents());
    column->addWidget(new ProblemDetails(QStringLiteral("POST /terminal/sales\nHTTP 502 Bad Gateway")));
    // Absorbs the spare height. Without it a tall window would spread that height over the
    // widgets, and the status bar would not be pushed to the bottom.
    column->addStretch(1);
    column->addWidget(statusBar());
    return out;
}

// The static map is built on the first call and kept until the program ends, so references and
// iterators into it stay valid. It sorts by key: gallery is written first but listed fifth, after
// form-controls.
const std::map<QString, std::function<QWidget*()>>& componentMakers()
{
    static const std::map<QString, std::function<QWidget*()>> all{
        {QStringLiteral("gallery"), gallery},
        {QStringLiteral("page-header"), pageHeader},
        {QStringLiteral("status-bar"), statusBar},
        {QStringLiteral("brand-header"), brandHeader},
        {QStringLiteral("problem-details"),
            [] { return new ProblemDetails(QStringLiteral("POST /terminal/sales\nHTTP 502 Bad Gateway")); }},
        {QStringLiteral("form-controls"), formControls},
        {QStringLiteral("small-components"), smallComponents},
        // The status screens the gate shows instead of the shell.
        {QStringLiteral("device-disabled"),
            [] {
                // The state in the middle of a handover: three entries still wait, sending is
                // under way, and done keeps its default.
                HandoverState sending;
                sending.waiting = 3;
                sending.sending = true;
                return new DeviceDisabledScreen(sending, {}, {}, {});
            }},
        {QStringLiteral("device-disabled-done"),
            [] {
                HandoverState done;
                done.done = true;
                done.lost = 2;
                // The longest message: bills, returns and back-office entries dropped.
                done.lostReturns = 1;
                done.lostOfficeWrites = 2;
                return new DeviceDisabledScreen(done, {}, {}, {});
            }},
        {QStringLiteral("sales-paused"),
            [] {
                // The same screen class serves update-required below. This one passes no second
                // action, so the pair covers the screen with and without it.
                return new ServiceBlockedScreen(QStringLiteral("This branch is switched off"),
                    QStringLiteral("Ask your manager to reactivate the branch in the Torv portal. Sales are paused."),
                    AppIcon::pause, false, {});
            }},
        {QStringLiteral("update-required"),
            [] {
                // The second action carries a label but an empty handler, so the sample shows a
                // download button that starts no download.
                return new ServiceBlockedScreen(QStringLiteral("Update required"),
                    QStringLiteral("This till has version 1.0.0; version 1.2.0 or newer is needed to keep selling. Install "
                                   "it over this app: products, bills and pairing are kept."),
                    AppIcon::systemUpdate, false, {}, ServiceBlockedScreen::SecondAction{QStringLiteral("Download 1.2.0"), {}});
            }},
        {QStringLiteral("sync-required"), [] { return new SyncRequiredScreen(false, {}); }},
    };
    return all;
}

} // namespace

// Runs none of the builders, so listing the names creates no widgets.
QStringList galleryNames()
{
    QStringList names;
    for (const auto& [name, make] : componentMakers()) {
        names << name;
    }
    return names;
}

QWidget* makeGalleryWidget(const QString& name)
{
    // The lookup is exact. An unknown name gives null instead of a widget, so callers have to test
    // the result before using it.
    const auto it = componentMakers().find(name);
    return it == componentMakers().end() ? nullptr : it->second();
}

} // namespace pos
