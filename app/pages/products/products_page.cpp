#include "pages/products/products_page.h"

#include "core/providers/clock_provider.h"
#include "features/auth/permitted.h"
#include "features/auth/session_controller_provider.h"
#include "features/cart/cart_controller.h"
#include "features/cart/cart_providers.h"
#include "features/cart_state/stock_exception.h"
#include "features/catalog/catalog_providers.h"
#include "features/catalog/list_filter_search.h"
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

// Up to this many products are prepared at once, on the screen's thread.
constexpr qsizetype kInlineProducts = 2000;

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

} // namespace

QCoro::Task<AddToBillOutcome> addProductToBill(std::shared_ptr<CartController> cart, QString variantId)
{
    AddToBillOutcome outcome;
    try {
        QCoro::Task<std::optional<CatalogEntry>> adding = cart->addById(variantId);
        const std::optional<CatalogEntry> entry = co_await std::move(adding);
        if (!entry) {
            outcome.message = QStringLiteral("That product is no longer in the catalog.");
        } else {
            outcome.message = QStringLiteral("Added %1 to the bill").arg(entry->name());
            outcome.added = true;
        }
    } catch (const StockException& e) {
        outcome.message = e.message();
    }
    co_return outcome;
}

QCoro::Task<AddToBillOutcome> addCodeToBill(std::shared_ptr<CartController> cart, QString code)
{
    AddToBillOutcome outcome;
    try {
        QCoro::Task<std::optional<CatalogEntry>> adding = cart->addByCode(code);
        const std::optional<CatalogEntry> entry = co_await std::move(adding);
        if (!entry) {
            outcome.message = ProductsRules::unknownCodeText(code);
        } else {
            outcome.message = QStringLiteral("Added %1 to the bill").arg(entry->name());
            outcome.added = true;
        }
    } catch (const StockException& e) {
        outcome.message = e.message();
    }
    co_return outcome;
}

ProductsPage::ProductsPage(ProviderContainer& container, QWidget* parent) :
    QWidget(parent),
    m_container(container),
    m_filterNotifier(container.read(productFilterProvider)),
    m_search(new ListFilterSearch(
        [this](const ListHits& all) {
            m_table->setSelection({m_catalog, all.rows});
        },
        this)),
    m_adding(new ActionRunner(this)),
    m_keyboard(container.read(scanKeyboardProvider))
{
    setObjectName(QStringLiteral("productsPage"));
    setProperty("role", "page");
    setAttribute(Qt::WA_StyledBackground);
    m_filter = m_filterNotifier->state();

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
    m_building.runAfterPaint(this,
        {[this] { makeTable(); }, [this] { makeBody(); }, [this] { m_body->show(); },
            [this] {
                m_overview = new ProductOverviewCard(m_figures.total, m_figures.total, 0, m_figures.lowStock);
                placeSideCard(m_overview);
            },
            [this] {
                m_breakdown = new CategoryBreakdownCard({});
                placeSideCard(m_breakdown);
                m_breakdown->setStats(m_figures.stats);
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
    table.toolbar.filter = m_filter;
    const std::shared_ptr<ListFilterNotifier> filter = m_filterNotifier;
    table.toolbar.onQuery = [filter](const QString& q) { filter->setQuery(q); };
    table.toolbar.onCategory = [filter](const std::optional<QString>& c) { filter->setCategory(c); };
    table.toolbar.onStatus = [filter](std::optional<StockStatus> s) { filter->setStatus(s); };
    table.toolbar.onClear = [filter] { filter->clear(); };
    table.onAddToBill = [this](const Product& p) { addToBill(p); };
    table.onPrintLabel = [this](const Product& p) { printLabel(p); };
    table.onNeedRows = [this] { refilter(); };
    // The page's own, unseen, until the body takes it.
    m_table = new ProductTableCard(std::move(table), this);

    bindState(this, m_container, sessionControllerProvider,
        [this](const SessionState& s) { m_table->setCanPrintLabels(permitted(s.session, Permission::printLabels)); });
    bindState(this, m_container, productFilterProvider, [this](const ListFilter& f) { showFilter(f); });
    // Loading or failed: an empty catalog, with no error text.
    bindState(this, m_container, catalogIndexProvider, [this](const AsyncState<std::shared_ptr<const CatalogSearchIndex>>& s) {
        showCatalog(s.value.value_or(nullptr));
    });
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
    policy.setRetainSizeWhenHidden(true);
    card->setSizePolicy(policy);
    card->hide();
    m_sideColumn->addWidget(card);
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

bool ProductsPage::isWhole() const { return !m_building.isRunning() && m_breakdown && m_breakdown->isShowingLatest(); }

ProductsPage::~ProductsPage() = default;

bool ProductsPage::isSideBySide() const { return m_body && m_body->isSideBySide(); }

void ProductsPage::showCatalog(std::shared_ptr<const CatalogSearchIndex> catalog)
{
    if (!catalog) {
        catalog = std::make_shared<const CatalogSearchIndex>();
    }
    // The whole catalog's figures and each entry's category and status,
    // once per change; a large catalog's on a worker, and a newer catalog
    // meanwhile wins. The search texts are the shared index's own.
    using Prepared = std::pair<std::shared_ptr<const ListFilterIndex>, ProductFigures>;
    m_preparing.run(
        catalog->size() > kInlineProducts,
        [catalog] {
            return Prepared{std::make_shared<const ListFilterIndex>(catalog, ListFilterIndex::StockRule::products),
                ProductFigures::ofCatalog(catalog->entries())};
        },
        [this, catalog](const Prepared& ready) { useCatalog(catalog->entries(), ready.first, ready.second); });
}

void ProductsPage::useCatalog(const CatalogList& catalog, std::shared_ptr<const ListFilterIndex> index, const ProductFigures& figures)
{
    m_catalog = catalog;
    m_search->setIndex(std::move(index));
    m_figures = figures;
    // Cards still to come read the figures when made.
    if (m_overview) {
        m_overview->setCounts(m_figures.total, m_figures.total, 0, m_figures.lowStock);
    }
    if (m_breakdown) {
        m_breakdown->setStats(m_figures.stats);
    }
    m_table->setCategories(m_figures.categories);
    refilter();
}

void ProductsPage::showFilter(const ListFilter& filter)
{
    const bool changed = !(filter == m_filter);
    m_filter = filter;
    m_table->setFilter(filter);
    if (changed) {
        refilter();
    }
}

void ProductsPage::refilter()
{
    const ListHits hits = m_search->find(m_filter, m_table->rowsWanted());
    m_table->setSelection({m_catalog, hits.rows, m_search->complete(hits)});
}

void ProductsPage::addToBill(const Product& product)
{
    if (product.variantId.isEmpty()) {
        return;
    }
    const auto adding
        = [cart = m_container.read(cartControllerProvider), id = product.variantId] { return addProductToBill(cart, id); };
    // Every tap counts: one made while an add runs waits for it.
    m_adding->enqueue(adding, [this](AddToBillOutcome outcome) { showAdded(outcome); });
}

void ProductsPage::scanned(const QString& code)
{
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty() || !ScanListener::inFront(this)) {
        return;
    }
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
    if (!isVisible()) {
        return;
    }
    QWidget* host = MessageBar::hostOf(this);
    if (outcome.added) {
        const std::shared_ptr<AppRouteNotifier> route = m_container.read(appRouteProvider);
        MessageBar::showIn(
            host, outcome.message, MessageAction{QStringLiteral("Open Billing"), [route] { route->go(AppRoute::billing); }});
    } else {
        MessageBar::showIn(host, outcome.message, *m_container.read(clockProvider), std::chrono::seconds(3));
    }
}

void ProductsPage::printLabel(const Product& product)
{
    if (product.variantId.isEmpty()) {
        return;
    }
    m_container.read(labelCartProvider)->add(product.variantId);
    m_container.read(appRouteProvider)->go(AppRoute::labels);
}

} // namespace pos
