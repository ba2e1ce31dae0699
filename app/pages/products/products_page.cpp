/*
 * Joins the catalog, the filter, the scanner and the bill into the products route. Catalog and
 * filter changes come through m_rows, whose callbacks feed the table and the side cards; user
 * changes to the filter go to the shared notifier and return the same way. Taps and scans both end
 * in m_adding, which runs the adds and passes each outcome to showAdded. The parts are built in
 * steps after the first paint, so the order of those steps matters and much of the code has to
 * allow for a card that is still null.
 */
#include "pages/products/products_page.h"

#include "core/providers/clock_provider.h"
#include "features/auth/permitted.h"
#include "features/auth/session_controller_provider.h"
#include "features/cart/cart_controller.h"
#include "features/cart/cart_providers.h"
#include "features/cart_state/stock_exception.h"
#include "features/catalog/catalog_providers.h"
#include "features/labels/label_cart_notifier.h"
#include "features/navigation/app_route.h"
#include "hardware/log/hardware_action.h"
#include "hardware/log/hardware_log_provider.h"
#include "hardware/scanner/scan_keyboard.h"
#include "pages/products/category_breakdown_card.h"
#include "pages/products/product_overview_card.h"
#include "pages/products/product_table_card.h"
#include "pages/products/products_rules.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/text_style.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/message_bar.h"
#include "widgets/page/page_header_card.h"
#include "widgets/page/wide_or_stacked.h"
#include "widgets/seams/action_runner.h"
#include "widgets/seams/binding.h"
#include "widgets/scanner/scan_listener.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <utility>

namespace pos {

namespace {

QWidget* portalNote()
{
    auto* note = new QWidget;
    note->setObjectName(QStringLiteral("portalNote"));
    auto* line = bareRow(note, 6);
    auto* icon = new QLabel(note);
    icon->setPixmap(tinted(appIcon(AppIcon::alertCircle), AppColors::secondaryText(), 18));
    auto* text = new QLabel(QStringLiteral("Add and edit products in the portal"), note);
    AppTextStyles::muted().withSize(13).applyTo(text);
    line->addWidget(icon);
    line->addWidget(text);
    return note;
}

// What adding came to: the entry `add` put on the bill, `unknown` when it
// found none; a shortfall is told.
QCoro::Task<AddToBillOutcome> addedToBill(std::function<QCoro::Task<std::optional<CatalogEntry>>()> add, QString unknown)
{
    AddToBillOutcome outcome;
    try {
        // add is taken by value, so the cart and the id or code it captured live in this
        // coroutine's frame until the awaited work is done.
        QCoro::Task<std::optional<CatalogEntry>> adding = add();
        const std::optional<CatalogEntry> entry = co_await std::move(adding);
        if (!entry) {
            outcome.message = unknown;
        } else {
            outcome.message = QStringLiteral("Added %1 to the bill").arg(entry->name());
            outcome.added = true;
        }
    } catch (const StockException& e) {
        // Only a shortfall becomes a message here. Other exceptions leave through the task.
        outcome.message = e.message();
    }
    co_return outcome;
}

} // namespace

// Not a coroutine itself: it packs the call and the text for a missing product, and addedToBill
// does the awaiting.
QCoro::Task<AddToBillOutcome> addProductToBill(std::shared_ptr<CartController> cart, QString variantId)
{
    return addedToBill(
        [cart, variantId] { return cart->addById(variantId); }, QStringLiteral("That product is no longer in the catalog."));
}

QCoro::Task<AddToBillOutcome> addCodeToBill(std::shared_ptr<CartController> cart, QString code)
{
    return addedToBill([cart, code] { return cart->addByCode(code); }, ProductsRules::unknownCodeText(code));
}

// The callbacks given to m_rows use m_table, which is null here. They are wired up now, but
// following the filter starts at the end of makeTable, when the table exists.
ProductsPage::ProductsPage(ProviderContainer& container, QWidget* parent) :
    QWidget(parent),
    m_container(container),
    m_filterNotifier(container.read(productFilterProvider)),
    m_rows(this, m_filterNotifier->state(),
        {.prepare =
                [](const std::shared_ptr<const CatalogSearchIndex>& catalog) {
                    // Made together from one catalog, so the filter index and the figures agree
                    // with each other. It captures nothing and touches no widget.
                    return CatalogRows<ProductFigures>::Prepared{
                        std::make_shared<const ListFilterIndex>(catalog, ListFilterIndex::StockRule::products),
                        ProductFigures::ofCatalog(catalog->entries())};
                },
            .onCatalog = [this] { showFigures(); },
            .onFilter = [this](const ListFilter& f) { m_table->setFilter(f); },
            .rowsWanted = [this] { return m_table->rowsWanted(); },
            .onRows =
                [this](const QList<int>& rows, bool complete) {
                    // The rows are positions in this very catalog, so the two are handed over as a
                    // pair.
                    m_table->setSelection({m_rows.catalog(), rows, complete});
                }}),
    m_adding(new ActionRunner(this)),
    m_keyboard(container.read(scanKeyboardProvider))
{
    setObjectName(QStringLiteral("productsPage"));
    setProperty("role", "page");
    setAttribute(Qt::WA_StyledBackground);

    connect(m_adding, &ActionRunner::failed, this, [this](const UserError& e) {
        MessageBar::showIn(MessageBar::hostOf(this), e.message, *m_container.read(clockProvider), std::chrono::seconds(3));
    });

    // A scan while no text field has the keys adds the product; one into
    // the search box searches for it.
    ScanListenerOptions scans;
    scans.onScan = [this](const QString& code) { scanned(code); };
    new ScanListener(this, container, scans);

    // The first frame is the page's ground; its parts follow, a part a
    // turn. Made at once, with the click, they held the screen past a frame.
    m_column = bareColumn(this);
    // Each step leans on earlier ones: makeBody needs m_table, and placeSideCard needs m_body and
    // m_sideColumn. Showing is a step of its own for the body and for each side card.
    m_building.runAfterPaint(this,
        {[this] { makeTable(); }, [this] { makeBody(); }, [this] { m_body->show(); },
            [this] {
                const ProductFigures& figures = m_rows.figures();
                // The member is set before placeSideCard, since arrangeSide finds the cards
                // through the members and would pass over one not yet stored. The total also
                // stands for the active count, with 0 inactive: 120 products with 8 low give 120,
                // 120, 0 and 8.
                m_overview = new ProductOverviewCard(figures.total, figures.total, 0, figures.lowStock);
                placeSideCard(m_overview);
            },
            [this] {
                m_breakdown = new CategoryBreakdownCard({});
                placeSideCard(m_breakdown);
                m_breakdown->setStats(m_rows.figures().stats);
            },
            [this] { m_overview->show(); }, [this] { m_breakdown->show(); }});
}

void ProductsPage::makeTable()
{
    ProductTableCard::Params table;
    table.toolbar.searchHint = QStringLiteral("Search product name, SKU or barcode...");
    table.toolbar.statusHint = QStringLiteral("All Stock Status");
    table.toolbar.oneLineFrom = 640;
    table.toolbar.buttonWidth = 130;
    // The filter may already be set from an earlier visit, so the toolbar starts with it and not
    // empty.
    table.toolbar.filter = m_rows.filter();
    // The toolbar's handlers share the notifier and do not reach through the page for it.
    const std::shared_ptr<ListFilterNotifier> filter = m_filterNotifier;
    table.toolbar.onQuery = [filter](const QString& q) { filter->setQuery(q); };
    table.toolbar.onCategory = [filter](const std::optional<QString>& c) { filter->setCategory(c); };
    table.toolbar.onStatus = [filter](std::optional<StockStatus> s) { filter->setStatus(s); };
    table.toolbar.onClear = [filter] { filter->clear(); };
    table.onAddToBill = [this](const Product& p) { addToBill(p); };
    table.onPrintLabel = [this](const Product& p) { printLabel(p); };
    // Answers showPage when it runs short: the rows are filtered again, with rowsWanted now giving
    // the larger number, and come back through setSelection.
    table.onNeedRows = [this] { m_rows.refilter(); };
    // The page's own, unseen, until the body takes it.
    m_table = new ProductTableCard(std::move(table), this);

    // Needs m_table, so it stands after its creation. A change of session adds or removes the
    // print buttons on the rows shown.
    bindState(this, m_container, sessionControllerProvider,
        [this](const SessionState& s) { m_table->setCanPrintLabels(permitted(s.session, Permission::printLabels)); });
    // Last, because showFigures and the filter and row callbacks use m_table without a check.
    m_rows.follow(m_container, productFilterProvider);
}

void ProductsPage::makeBody()
{
    auto* header = new PageHeaderCard(
        appIcon(AppIcon::box), QStringLiteral("Products"), QStringLiteral("Tap a product to add it to the bill"), {portalNote()});

    // The side cards follow the body, a part a turn; their column holds
    // the table's width meanwhile.
    auto* side = new QWidget;
    side->setObjectName(QStringLiteral("productSideCards"));
    m_sideColumn = bareColumn(side, 16);

    // The stacked height of the side pane, 280 + 16 + 340 = 636, repeats the card heights in
    // arrangeSide and the spacing of m_sideColumn. Change them together.
    m_body = new WideOrStacked(
        {.top = header,
            .first = m_table,
            .second = side,
            .firstFlex = 70,
            .secondFlex = 30,
            .firstStackedHeight = 560,
            .secondStackedHeight = 280 + 16 + 340,
            .wideFrom = ProductsRules::wideFrom,
            // The side cards are designed for the full height.
            .leastPaneHeight = 0,
            .onArrange = [this](bool wide) { arrangeSide(wide); }},
        this);
    // Out of sight until the next turn: its first paint is a frame of its own.
    m_body->hide();
    m_column->addWidget(m_body);
}

void ProductsPage::placeSideCard(QWidget* card)
{
    // Out of sight but in its place, styled now rather than when shown.
    QSizePolicy policy = card->sizePolicy();
    // A hidden widget normally gives up its place in a layout. Keeping it means the other card
    // does not jump when this one is shown.
    policy.setRetainSizeWhenHidden(true);
    card->setSizePolicy(policy);
    card->hide();
    m_sideColumn->addWidget(card);
    // After addWidget, as a stretch factor can be set only on a widget already in the layout. The
    // body may have been arranged before this card existed, so its present state is applied here.
    arrangeSide(m_body->isSideBySide());
    card->ensurePolished();
}

void ProductsPage::arrangeSide(bool wide)
{
    // Wide: 4 to 6 of the column's height; stacked: fixed boxes.
    if (m_overview) {
        WideOrStacked::fitHeight(m_overview, wide, 280);
        m_sideColumn->setStretchFactor(m_overview, wide ? 4 : 0);
    }
    if (m_breakdown) {
        WideOrStacked::fitHeight(m_breakdown, wide, 340);
        m_sideColumn->setStretchFactor(m_breakdown, wide ? 6 : 0);
    }
}

// The steps must be over before the breakdown card is asked, and the null check keeps the question
// from being put to a card not yet made.
bool ProductsPage::isWhole() const { return !m_building.isRunning() && m_breakdown && m_breakdown->isShowingLatest(); }

ProductsPage::~ProductsPage() = default;

// False until makeBody has run.
bool ProductsPage::isSideBySide() const { return m_body && m_body->isSideBySide(); }

void ProductsPage::showFigures()
{
    const ProductFigures& figures = m_rows.figures();
    // Cards still to come read the figures when made.
    if (m_overview) {
        m_overview->setCounts(figures.total, figures.total, 0, figures.lowStock);
    }
    if (m_breakdown) {
        m_breakdown->setStats(figures.stats);
    }
    // No null check, unlike the cards above: figures arrive only once makeTable has made the
    // table.
    m_table->setCategories(figures.categories);
}

void ProductsPage::addToBill(const Product& product)
{
    // Without an id there is nothing to look up in the catalog, so the tap is dropped without a
    // message.
    if (product.variantId.isEmpty()) {
        return;
    }
    // Holds copies of the cart pointer and the id, since the add may wait in the queue and the
    // product passed in belongs to the caller.
    const auto adding
        = [cart = m_container.read(cartControllerProvider), id = product.variantId] { return addProductToBill(cart, id); };
    // Every tap counts: one made while an add runs waits for it.
    m_adding->enqueue(adding, [this](AddToBillOutcome outcome) { showAdded(outcome); });
}

void ProductsPage::scanned(const QString& code)
{
    const QString trimmed = code.trimmed();
    // Checked before the double-read guard, so a blank code or one scanned while another page is
    // in front does not count as a first read.
    if (trimmed.isEmpty() || !ScanListener::inFront(this)) {
        return;
    }
    // A repeat the guard refuses is written to the hardware log as cancelled and adds nothing. The
    // cashier sees no message for it.
    if (!m_doubleRead.accept(trimmed, m_keyboard->clock->now())) {
        m_container.read(hardwareLogProvider)
            ->record(HardwareDevice::scanner, hardware_action::doubleRead, HardwareOutcome::cancelled,
                DoubleReadGuard::logMessage(QStringLiteral("Products"), trimmed), DoubleReadGuard::logDetail());
        return;
    }
    const auto adding = [cart = m_container.read(cartControllerProvider), trimmed] { return addCodeToBill(cart, trimmed); };
    m_adding->enqueue(adding, [this](AddToBillOutcome outcome) { showAdded(outcome); });
}

void ProductsPage::showAdded(const AddToBillOutcome& outcome)
{
    // The add may finish after the cashier has left the page. The product is on the bill all the
    // same; only the message is dropped.
    if (!isVisible()) {
        return;
    }
    QWidget* host = MessageBar::hostOf(this);
    if (outcome.added) {
        // The button's action holds the route notifier itself and not the page, so it does not
        // depend on the page still being there.
        const std::shared_ptr<AppRouteNotifier> route = m_container.read(appRouteProvider);
        MessageBar::showIn(
            host, outcome.message, MessageAction{QStringLiteral("Open Billing"), [route] { route->go(AppRoute::billing); }});
    } else {
        // A shortfall or an unknown product has no button to offer, so the message is given three
        // seconds.
        MessageBar::showIn(host, outcome.message, *m_container.read(clockProvider), std::chrono::seconds(3));
    }
}

void ProductsPage::printLabel(const Product& product)
{
    if (product.variantId.isEmpty()) {
        return;
    }
    // The product is put in the label cart before the route changes, so the labels page finds it
    // there.
    m_container.read(labelCartProvider)->add(product.variantId);
    m_container.read(appRouteProvider)->go(AppRoute::labels);
}

} // namespace pos
