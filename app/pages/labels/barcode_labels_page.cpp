/*
 * Runs the page where products are gathered into a list, previewed and printed as labels. The
 * session's permission decides whether followSession() builds the working content or a notice.
 * Bound state is copied into fields such as m_lines, m_setup and m_status, and the show...()
 * methods redraw from those fields. Changes to the list and the printer setup travel the other
 * way: taps and scans call the cart or save the setup, and the result comes back through the
 * bindings. The content can be torn down and rebuilt while the page lives, so its pointers are
 * cleared with it and tested before use.
 */
#include "pages/labels/barcode_labels_page.h"

#include "core/providers/clock_provider.h"
#include "features/auth/permitted.h"
#include "features/auth/session_controller_provider.h"
#include "features/catalog/catalog_providers.h"
#include "features/labels/label_cart_notifier.h"
#include "features/labels/label_reports_notifier.h"
#include "features/labels/label_requests.h"
#include "features/labels/label_store_name_notifier.h"
#include "features/navigation/settings_section.h"
#include "hardware/printer/label_printer_providers.h"
#include "hardware/printer/printer_setup_notifier.h"
#include "hardware/printer/printer_status_provider.h"
#include "pages/labels/connect_printer_dialog.h"
#include "pages/labels/copies_field.h"
#include "pages/labels/label_line_tile.h"
#include "pages/labels/label_page_rules.h"
#include "pages/labels/label_preview.h"
#include "pages/labels/label_print_run.h"
#include "pages/labels/label_requests_panel.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/text_style.h"
#include "utils/fmt.h"
#include "widgets/cards/app_card.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/busy_button.h"
#include "widgets/controls/elided_label.h"
#include "widgets/controls/message_bar.h"
#include "widgets/controls/option_picker.h"
#include "widgets/controls/search_field.h"
#include "widgets/dialogs/app_dialog.h"
#include "widgets/dialogs/await_dialog.h"
#include "widgets/form/label_size_fields.h"
#include "widgets/page/page_header_card.h"
#include "widgets/scanner/scan_listener.h"
#include "widgets/seams/action_runner.h"
#include "widgets/seams/binding.h"
#include "widgets/seams/user_error.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace pos {

namespace {

// One search hit: a tap adds the product.
class LabelHitRow final : public QFrame {
    Q_OBJECT
public:
    // A row starts without a product. fill() gives it one and may be called again, so showHits()
    // can use the same row for another hit.
    LabelHitRow(std::function<void()> onTap, QWidget* parent) : QFrame(parent), m_onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(8, 4, 8, 4);
        row->setSpacing(8);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        m_name = new ElidedLabel(QString(), this);
        AppTextStyles::body().withSize(14).applyTo(m_name);
        m_sub = new ElidedLabel(QString(), this);
        AppTextStyles::muted().withSize(12).applyTo(m_sub);
        texts->addWidget(m_name);
        texts->addWidget(m_sub);
        row->addLayout(texts, 1);
        m_price = new QLabel(this);
        AppTextStyles::bodyStrong().withSize(13).applyTo(m_price);
        row->addWidget(m_price);
    }

    void fill(const Product& product)
    {
        // The name follows the product shown, so it changes with each fill. showHits() clears it
        // on rows that are not in use.
        setObjectName(QStringLiteral("labelHit-") + product.variantId);
        m_name->setFullText(product.name);
        // A missing barcode and an empty one read the same.
        const QString barcode
            = product.barcode && !product.barcode->isEmpty() ? *product.barcode : QStringLiteral("no shop label yet");
        m_sub->setFullText(product.sku + QStringLiteral("  ·  ") + barcode);
        m_price->setText(Fmt::rupees(product.price));
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Counts on release inside the row, so a press that is dragged off the row before letting
        // go adds nothing.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap) {
            m_onTap();
        }
    }

private:
    std::function<void()> m_onTap;
    ElidedLabel* m_name;
    ElidedLabel* m_sub;
    QLabel* m_price;
};

QToolButton* labelsTextButton(const QString& text, const QString& name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setProperty("role", "textButton");
    button->setText(text);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QLabel* labelsCaption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    AppTextStyles::bodyStrong().withSize(14).applyTo(label);
    return label;
}

// Asks whether to try a failed print again. The parameters are taken by value because the
// coroutine outlives the call while the dialog is open, and the page may be destroyed in that
// time.
QCoro::Task<bool> askToRetryLabels(
    QPointer<QWidget> page, ProviderContainer* container, QString message, QString detail, bool noPrinter)
{
    if (!page) {
        co_return false;
    }
    QCoro::Task<bool> asking
        = showConnectPrinterDialog(page, detail.isEmpty() ? std::nullopt : std::optional<QString>(detail), message, noPrinter);
    const bool again = co_await std::move(asking);
    // The printers are looked up afresh before the next try. The container is touched here only
    // while the page still exists.
    if (again && page) {
        container->read(printerStatusProvider)->refresh();
    }
    // A page that has gone counts as a no, whatever was answered.
    co_return again&& page;
}

// Waits for the dialog and gives the size, or nullopt when it was not accepted. The size is read
// from working when the result is taken, so it is the last one the fields wrote there and not the
// one the dialog opened with.
QCoro::Task<std::optional<LabelSize>> askLabelSize(AppDialog* dialog, std::shared_ptr<LabelSize> working)
{
    const auto chosen = [working](const AppDialog& d) {
        return d.result() == QDialog::Accepted ? std::optional<LabelSize>(*working) : std::nullopt;
    };
    QCoro::Task<std::optional<LabelSize>> asking = awaitDialog(dialog, chosen);
    std::optional<LabelSize> size = co_await std::move(asking);
    co_return size;
}

} // namespace

// The members come before the bindings for a reason: binding the session leads through
// followSession() to buildContent(), which uses m_catalog and m_sizing.
BarcodeLabelsPage::BarcodeLabelsPage(ProviderContainer& container, QWidget* parent) :
    QWidget(parent),
    m_container(container),
    m_cart(container.read(labelCartProvider)),
    m_catalog(
        this, [](const QList<Product>& catalog) { return labelpage::LabelSearch(catalog); }, [this] { followCatalog(); }),
    m_printRun(new ActionRunner(this)),
    m_sizing(new ActionRunner(this)),
    m_saving(new ActionRunner(this))
{
    setObjectName(QStringLiteral("barcodeLabelsPage"));
    setProperty("role", "page");
    setAttribute(Qt::WA_StyledBackground);
    m_pageColumn = bareColumn(this);

    connect(m_printRun, &ActionRunner::busyChanged, this, [this](bool busy) {
        // Kept in a field and not just on the button, so content that is rebuilt during a print
        // run shows its new button as busy.
        m_printing = busy;
        showPrintButton();
    });
    connect(m_printRun, &ActionRunner::failed, this, [this](const UserError& e) {
        MessageBar::showIn(MessageBar::hostOf(this), e.message, *m_container.read(clockProvider));
    });
    connect(m_saving, &ActionRunner::failed, this, [this](const UserError& e) {
        MessageBar::showIn(MessageBar::hostOf(this), e.message, *m_container.read(clockProvider));
    });

    // Bound to the page and not to m_content, because this watch is what removes and rebuilds the
    // content and must outlive it.
    bindState(this, container, sessionControllerProvider,
        [this](const SessionState& s) { followSession(permitted(s.session, Permission::printLabels)); });

    // Each opening reads the requests afresh; a first read is one already.
    const bool known = container.exists(labelRequestsProvider);
    // read() creates the notifier if there is none, so exists() has to be asked before this line.
    std::shared_ptr<LabelRequestsNotifier> requests = container.read(labelRequestsProvider);
    if (known) {
        // Runs from the event loop, after the constructor is done. The lambda holds the notifier,
        // and with the page as context the call is dropped if the page goes first.
        QTimer::singleShot(0, this, [requests] { requests->refresh(); });
    }
}

BarcodeLabelsPage::~BarcodeLabelsPage() = default;

// Swaps the whole content when the permission changes. A session change that leaves the permission
// as it was returns early, so the tiles and the text in the search box stay.
void BarcodeLabelsPage::followSession(bool allowed)
{
    if (m_allowed == allowed) {
        return;
    }
    m_allowed = allowed;
    // The content and its watches go at once, so no watch of the old
    // content reaches the new one.
    delete m_scroll;
    // The print bar is a child of the page and not of the scroll area, so it needs its own delete.
    // The print button sits in one of the two and goes with it.
    delete m_printBar;
    // From here on all pointers into the deleted content are cleared. A resize or a new catalog
    // can still call arrange(), showHits() or showList() while the notice is up, and these tell by
    // a null pointer that there is nothing to draw.
    m_printBar = nullptr;
    m_printBarLayout = m_printHome = nullptr;
    m_content = nullptr;
    m_cardsRow = nullptr;
    m_listCard = m_previewCard = nullptr;
    m_search = nullptr;
    m_hits = nullptr;
    m_hitsColumn = nullptr;
    m_hitRows.clear();
    m_heading = nullptr;
    m_useStock = m_clear = nullptr;
    m_tilesColumn = nullptr;
    m_tiles.clear();
    m_empty = nullptr;
    m_tooMany = nullptr;
    m_sizeText = nullptr;
    m_priceBox = nullptr;
    m_previewSlot = m_printerSlot = nullptr;
    m_preview = m_printerLine = nullptr;
    m_print = nullptr;
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("barcodeLabelsScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pageColumn->addWidget(m_scroll);
    if (allowed) {
        buildContent();
    } else {
        buildGate();
    }
}

// Builds the notice alone. m_content stays null and no state is bound, so the catalog, cart and
// printer are not watched from here.
void BarcodeLabelsPage::buildGate()
{
    auto* body = new QWidget;
    body->setProperty("role", "page");
    body->setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    column->addWidget(new PageHeaderCard(appIcon(AppIcon::qrCode), QStringLiteral("Barcode Labels"),
        QStringLiteral("Print shop-label stickers for one product or a whole delivery")));
    auto* text = new QLabel(
        QStringLiteral("Your role cannot print barcode labels. Ask a manager to sign in or to give you this permission."));
    text->setObjectName(QStringLiteral("barcodeLabelsNoPermission"));
    text->setWordWrap(true);
    AppTextStyles::body().withSize(14).applyTo(text);
    column->addWidget(new AppCard(text));
    column->addStretch(1);
    m_scroll->setWidget(body);
}

// Makes both cards, then the print bar, and binds the state last, when the widgets that the
// watches redraw are in place.
void BarcodeLabelsPage::buildContent()
{
    m_content = new QWidget;
    m_content->setProperty("role", "page");
    m_content->setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    column->addWidget(new PageHeaderCard(appIcon(AppIcon::qrCode), QStringLiteral("Barcode Labels"),
        QStringLiteral("Print shop-label stickers for one product or a whole delivery")));
    m_listCard = new AppCard(listCard());
    m_listCard->setObjectName(QStringLiteral("labelListCard"));
    m_previewCard = new AppCard(previewCard());
    m_previewCard->setObjectName(QStringLiteral("labelPreviewCard"));
    m_cardsRow = new QBoxLayout(QBoxLayout::LeftToRight);
    m_cardsRow->setSpacing(16);
    m_cardsRow->addWidget(m_listCard, 6, Qt::AlignTop);
    m_cardsRow->addWidget(m_previewCard, 4, Qt::AlignTop);
    column->addLayout(m_cardsRow);
    column->addStretch(1);
    m_scroll->setWidget(m_content);
    // Placed below the scroll area and not inside it, so on a narrow page the print button stays
    // in sight while the cards scroll.
    m_printBar = new QFrame(this);
    m_printBar->setObjectName(QStringLiteral("labelPrintBar"));
    m_printBar->setProperty("role", "statusBar");
    m_printBarLayout = new QVBoxLayout(m_printBar);
    m_printBarLayout->setContentsMargins(16, 10, 16, 10);
    m_pageColumn->addWidget(m_printBar);
    // previewCard() puts the print button into the card. This moves it to the bar if the page is
    // narrow, and hides the bar if it is not.
    arrange();

    // The watches go with the content, so a page without the permission
    // looks up nothing.
    bindState(m_content, m_container, catalogProvider,
        [this](const AsyncState<QList<Product>>& s) { m_catalog.setProducts(s.value.value_or(QList<Product>())); });
    bindState(
        m_content, m_container, labelCartProvider, [this](const QList<LabelCartLine>& lines) { followLines(lines); });
    bindState(m_content, m_container, labelRequestsProvider, [this](const AsyncState<QList<LabelRequest>>& s) {
        // Without a value, as during a first load, the list is empty. Requests are used here just
        // to name the source of a line, so the entries need not be matched again.
        m_requests = s.value.value_or(QList<LabelRequest>());
        showList();
    });
    bindState(m_content, m_container, labelStoreNameProvider, [this](const QString& name) {
        m_storeName = name;
        showPreview();
    });
    bindState(m_content, m_container, labelPrinterSetupProvider, [this](const AsyncState<LabelPrinterSetup>& s) {
        m_setup = s.value;
        // The setup carries both the label size, drawn by showList(), and the chosen printer,
        // drawn by showPrinter().
        showList();
        showPrinter();
    });
    bindState(m_content, m_container, printerStatusProvider, [this](const AsyncState<PrinterStatus>& s) {
        // The whole state is kept and not just its value, so that printerLineOf() can tell loading
        // from an answer.
        m_status = s;
        showPrinter();
    });

    ScanListenerOptions scans;
    scans.onScan = [this](const QString& code) { scanned(code); };
    // A burst typed into a line's copies field is a product's code, not a
    // number of labels: the field takes it back and the product is added.
    scans.onRead = [this](const ScanRead& read) {
        auto* copies = qobject_cast<CopiesField*>(QApplication::focusWidget());
        if (!copies || !m_content || !m_content->isAncestorOf(copies) || !ScanListener::inFront(this)) {
            return;
        }
        // The field is put right before the product is added. Adding may change the number in this
        // same field, and an undo after that could bring back an outdated one.
        copies->undoScan(read.code);
        scanned(read.code);
    };
    new ScanListener(m_content, m_container, scans);
}

// Hits found so far belong to the old table. They are dropped before showHits() runs, since it
// passes the last hits to the search as its starting point.
void BarcodeLabelsPage::followCatalog()
{
    // A catalog's table is in (made once per catalog, never per key or per
    // change of the list): the hits and the lines' products are found again.
    m_queryHits = {};
    m_entries = m_catalog.table().entriesOf(m_lines);
    showHits();
    showList();
}

// The entries join the cart's lines with the catalog's products, so they are rebuilt here and in
// followCatalog(), whichever side changes. The search hits do not depend on the cart and are left
// alone.
void BarcodeLabelsPage::followLines(QList<LabelCartLine> lines)
{
    m_lines = std::move(lines);
    m_entries = m_catalog.table().entriesOf(m_lines);
    showList();
}

QWidget* BarcodeLabelsPage::listCard()
{
    auto* card = new QWidget;
    auto* column = bareColumn(card, 10);
    column->addWidget(new LabelRequestsPanel(m_container, card));
    auto* divider = new QFrame(card);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::border())));
    column->addWidget(divider);

    column->addWidget(labelsCaption(QStringLiteral("Add products"), card));
    SearchField::Params params;
    params.hint = QStringLiteral("Search by name, SKU or scan a barcode...");
    params.autofocus = true;
    params.scanFocusesBox = true;
    // The text is kept in m_query because showHits() reads it from there, also when a new catalog
    // arrives and nobody is typing.
    params.onChanged = [this](const QString& text) {
        m_query = text;
        showHits();
    };
    params.onSubmitted = [this](const QString& text) { submit(text); };
    m_search = new SearchField(std::move(params), card);
    m_search->setObjectName(QStringLiteral("labelSearch"));
    column->addWidget(m_search);
    m_hits = new QWidget(card);
    m_hits->setObjectName(QStringLiteral("labelHits"));
    m_hitsColumn = bareColumn(m_hits, 2);
    m_hits->hide();
    column->addWidget(m_hits);

    auto* headingRow = new QHBoxLayout;
    m_heading = labelsCaption(QStringLiteral("Labels to print"), card);
    m_heading->setObjectName(QStringLiteral("labelListHeading"));
    m_heading->setWordWrap(true);
    m_useStock = labelsTextButton(QStringLiteral("Use stock on hand"), QStringLiteral("labelUseStock"), card);
    m_clear = labelsTextButton(QStringLiteral("Clear list"), QStringLiteral("labelClearList"), card);
    connect(m_useStock, &QToolButton::clicked, this, [this] { useStockOnHand(); });
    // Just the cart is changed here. The tiles go when its new state comes back through
    // followLines().
    connect(m_clear, &QToolButton::clicked, this, [this] { m_cart->clear(); });
    headingRow->addWidget(m_heading, 1);
    headingRow->addWidget(m_useStock);
    headingRow->addWidget(m_clear);
    column->addLayout(headingRow);

    // The tiles have a column to themselves, so a tile's index there equals its entry's index.
    // showList() relies on that when it checks the order.
    auto* tiles = new QWidget(card);
    m_tilesColumn = bareColumn(tiles, 8);
    column->addWidget(tiles);
    auto* empty = new QFrame(card);
    empty->setObjectName(QStringLiteral("labelListEmpty"));
    empty->setProperty("role", "detailBox");
    auto* emptyText = new QLabel(
        QStringLiteral("Scan or search products to add them. Scanning the same item again adds one more label."), empty);
    emptyText->setWordWrap(true);
    emptyText->setAlignment(Qt::AlignCenter);
    AppTextStyles::muted().withSize(13).applyTo(emptyText);
    auto* emptyLayout = new QVBoxLayout(empty);
    emptyLayout->setContentsMargins(16, 20, 16, 20);
    emptyLayout->addWidget(emptyText);
    m_empty = empty;
    column->addWidget(m_empty);

    m_tooMany
        = new QLabel(QStringLiteral("One print run can hold up to 2000 labels. Lower some numbers or print in two goes."), card);
    m_tooMany->setObjectName(QStringLiteral("labelTooMany"));
    m_tooMany->setWordWrap(true);
    AppTextStyles::body().withSize(13).withColor(AppColors::negative()).applyTo(m_tooMany);
    column->addWidget(m_tooMany);

    auto* sizeRow = new QHBoxLayout;
    sizeRow->setSpacing(8);
    sizeRow->addWidget(labelsCaption(QStringLiteral("Label size"), card));
    m_sizeText = new ElidedLabel(QString(), card);
    m_sizeText->setObjectName(QStringLiteral("labelSizeText"));
    AppTextStyles::body().withSize(14).applyTo(m_sizeText);
    sizeRow->addWidget(m_sizeText, 1);
    auto* change = labelsTextButton(QStringLiteral("Change"), QStringLiteral("labelSizeChange"), card);
    // Off while a size dialog is open, so a second one cannot be started from here.
    m_sizing->disableWhileBusy(change);
    connect(change, &QToolButton::clicked, this, [this] { changeSize(); });
    sizeRow->addWidget(change);
    column->addLayout(sizeRow);

    m_priceBox = new QCheckBox(QStringLiteral("Show selling price on label"), card);
    m_priceBox->setObjectName(QStringLiteral("labelShowPrice"));
    // m_showPrice outlives the content, so the choice is restored after a rebuild. It is set
    // before the signal is connected and so causes no redraw.
    m_priceBox->setChecked(m_showPrice);
    connect(m_priceBox, &QCheckBox::toggled, this, [this](bool on) {
        m_showPrice = on;
        showPreview();
        showPrintButton();
    });
    column->addWidget(m_priceBox);
    return card;
}

QWidget* BarcodeLabelsPage::previewCard()
{
    auto* card = new QWidget;
    auto* column = bareColumn(card, 12);
    m_previewSlot = new QVBoxLayout;
    column->addLayout(m_previewSlot);

    auto* printerRow = new QHBoxLayout;
    printerRow->addWidget(labelsCaption(QStringLiteral("Printer"), card), 1);
    auto* settings = labelsTextButton(QStringLiteral("Printer settings"), QStringLiteral("labelPrinterSettings"), card);
    connect(settings, &QToolButton::clicked, this, [this] { openSettingsSection(m_container, SettingsSection::devices); });
    printerRow->addWidget(settings);
    column->addLayout(printerRow);
    m_printerSlot = new QVBoxLayout;
    column->addLayout(m_printerSlot);

    m_print = new BusyButton(labelpage::printLabel(0), true, card);
    m_print->setObjectName(QStringLiteral("labelPrint"));
    m_print->setIcon(appIcon(AppIcon::printer));
    m_print->setBusyLabel(QStringLiteral("Printing…"));
    connect(m_print, &QPushButton::clicked, this, [this] { print(); });
    // A layout that holds nothing but the print button. It keeps the button's place in the card
    // while arrange() has it in the bar.
    m_printHome = new QVBoxLayout;
    m_printHome->setContentsMargins(0, 0, 0, 0);
    m_printHome->addWidget(m_print);
    column->addLayout(m_printHome);
    // The slots exist now, so the card starts with a preview or its placeholder and a matching
    // button, before any state has been bound.
    showPreview();
    showPrintButton();
    return card;
}

void BarcodeLabelsPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange();
}

// Chooses between two cards side by side with the button in the preview card, and stacked cards
// with the button in the bar below. It runs at each resize, so it does nothing to a button that is
// already in the right place.
void BarcodeLabelsPage::arrange()
{
    if (!m_cardsRow) {
        return;
    }
    // 32 is the content's left and right margin of 16 each: a page 1000 wide asks about 968.
    const bool wide = sideBySide(width() - 32);
    m_cardsRow->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // The 6 to 4 split is meant for widths. Stacked, the same factors would share out height, so
    // they are set to 0.
    m_cardsRow->setStretchFactor(m_listCard, wide ? 6 : 0);
    m_cardsRow->setStretchFactor(m_previewCard, wide ? 4 : 0);
    if (m_print && m_printHome && m_printBarLayout) {
        QVBoxLayout* home = wide ? m_printHome : m_printBarLayout;
        if (home->indexOf(m_print) < 0) {
            (wide ? m_printBarLayout : m_printHome)->removeWidget(m_print);
            // The parent has to follow the layout. Left under the hidden bar or the old card, the
            // button would be hidden or deleted along with it.
            m_print->setParent(wide ? m_previewCard->child() : m_printBar);
            home->addWidget(m_print);
            // setParent() hides a widget, so the button has to be shown again after each move.
            m_print->show();
        }
        m_printBar->setVisible(!wide);
    }
}

// Default settings stand in until a setup has been loaded, so callers need not deal with a missing
// one.
LabelPrinterSetup BarcodeLabelsPage::setup() const { return m_setup.value_or(LabelPrinterSetup{}); }

// Searches for m_query and shows the hits in reused rows. The number of rows grows to the largest
// count so far and does not shrink: after 5 hits, a search with 2 fills two rows and hides three.
void BarcodeLabelsPage::showHits()
{
    if (!m_hits) {
        return;
    }
    // A growing query narrows the last hits; the rows are filled again.
    const labelpage::LabelSearch& catalog = m_catalog.table();
    m_queryHits = catalog.search(m_query, labelpage::kSearchHits, m_queryHits);
    m_hitProducts = catalog.productsOf(m_queryHits);
    const qsizetype count = m_hitProducts.size();
    while (m_hitRows.size() < count) {
        const qsizetype at = m_hitRows.size();
        auto* row = new LabelHitRow(
            [this, at] {
                // The row knows its position and not its product, so a tap adds what that position
                // holds now. The check covers a position beyond the current hits.
                if (at < m_hitProducts.size()) {
                    // A copy, because add() clears the query and calls showHits(), which replaces
                    // m_hitProducts while the product is still in use.
                    const Product product = m_hitProducts[at];
                    add(product);
                }
            },
            m_hits);
        m_hitsColumn->addWidget(row);
        m_hitRows.append(row);
    }
    for (qsizetype i = 0; i < m_hitRows.size(); ++i) {
        auto* row = static_cast<LabelHitRow*>(m_hitRows[i]);
        if (i < count) {
            row->fill(m_hitProducts[i]);
        } else {
            // A spare row answers to no product's name.
            row->setObjectName(QString());
        }
        row->setVisible(i < count);
    }
    m_hits->setVisible(count > 0);
}

// Enter adds a product when the table settles on one for the text. Otherwise nothing happens and
// the hits stay up to choose from.
void BarcodeLabelsPage::submit(const QString& text)
{
    if (const std::optional<Product> product = m_catalog.table().submitted(text)) {
        add(*product);
    }
}

// Takes a code from either path of the scan listener. It is ignored when the page is not in front,
// for instance behind a dialog, or when there is no content.
void BarcodeLabelsPage::scanned(const QString& code)
{
    if (!m_search || !ScanListener::inFront(this)) {
        return;
    }
    if (const std::optional<Product> product = m_catalog.table().submitted(code)) {
        add(*product);
        return;
    }
    // Not one product: the code waits in the search with its hits, as if
    // it had been scanned there.
    m_search->setText(code);
    // Set here as well, so that showHits() searches for this code whether or not setText() reports
    // a change.
    m_query = code;
    showHits();
    m_search->setFocus(Qt::OtherFocusReason);
}

// Shared end of a tap, Enter and a scan. The search is emptied and takes the focus again, so the
// next product can follow at once.
void BarcodeLabelsPage::add(const Product& product)
{
    m_cart->add(product.variantId);
    // showList() compares this with the lines' keys, so it marks the line whose key is the variant
    // id and brings its label into the preview.
    m_selected = product.variantId;
    m_search->clear();
    m_query.clear();
    showHits();
    showList();
    m_search->setFocus(Qt::OtherFocusReason);
}

// Matches the tiles to the entries and keeps a tile for as long as its key is in the list, so a
// copies field being edited is not replaced. Everything that depends on the list is redrawn at the
// end.
void BarcodeLabelsPage::showList()
{
    if (!m_tilesColumn) {
        return;
    }
    const QList<LabelEntry>& entries = m_entries;
    QHash<QString, LabelLineTile*> kept;
    for (const LabelEntry& entry : entries) {
        const QString key = entry.line.key();
        // take() removes the tile from m_tiles, so what is left after the loop belongs to lines
        // that are gone. With tiles A, B, C and entries B, D, tile B is reused, D is made, and A
        // and C are left to be removed.
        LabelLineTile* tile = m_tiles.take(key);
        if (!tile) {
            // The actions hold the key and not the entry, so they stay right when present() later
            // gives the tile a changed entry.
            LabelLineTile::Actions actions;
            actions.select = [this, key] {
                m_selected = key;
                showList();
            };
            actions.setCopies = [this, key](int n) { m_cart->setCopies(key, n); };
            actions.remove = [this, key] { m_cart->remove(key); };
            tile = new LabelLineTile(entry, std::move(actions));
        }
        // A line without a request id has no source to show.
        const std::optional<QString> source = entry.line.requestId
            ? std::optional<QString>(labelpage::sourceOf(*entry.line.requestId, m_requests))
            : std::nullopt;
        tile->present(entry, source, m_selected == key);
        kept.insert(key, tile);
    }
    for (LabelLineTile* gone : std::as_const(m_tiles)) {
        m_tilesColumn->removeWidget(gone);
        gone->hide();
        // Deleted later and not at once, as the removal may have been started by this tile's own
        // button, whose code is still running.
        gone->deleteLater();
    }
    m_tiles = kept;
    for (int i = 0; i < entries.size(); ++i) {
        LabelLineTile* tile = m_tiles.value(entries[i].line.key());
        // Tiles already in place are not touched. When A leaves A, B, C, the others sit at 0 and 1
        // by then and neither is moved.
        if (m_tilesColumn->indexOf(tile) != i) {
            m_tilesColumn->removeWidget(tile);
            m_tilesColumn->insertWidget(i, tile);
        }
        tile->show();
    }

    // The heading and the buttons go by the cart's lines and not by the entries joined with the
    // catalog.
    m_heading->setText(labelpage::listHeading(m_lines));
    m_useStock->setVisible(!m_lines.isEmpty());
    m_clear->setVisible(!m_lines.isEmpty());
    m_empty->setVisible(m_lines.isEmpty());
    m_tooMany->setVisible(labelpage::tooManyLabels(m_lines));
    m_sizeText->setFullText(setup().labelSize.label());
    showPreview();
    showPrintButton();
}

// Draws the label of the entry that previewEntry() picks, or a placeholder if there is none that
// can be printed. It is called for many small changes, so it first compares what would be drawn
// with what is shown.
void BarcodeLabelsPage::showPreview()
{
    if (!m_previewSlot) {
        return;
    }
    const std::optional<LabelEntry> entry = labelpage::previewEntry(m_entries, m_selected);
    // The copies are not drawn: a changed number keeps the label shown.
    std::optional<PreviewFace> face;
    if (entry && labelpage::printable(entry->product)) {
        // The number of copies is set to 1 for the comparison. Going from 3 to 4 copies gives an
        // equal face, while a new size, store name or price setting gives a different one.
        face = PreviewFace{m_storeName, setup().labelSize, labelpage::labelLineOf(*entry->product, 1, m_showPrice)};
    }
    // Two empty faces are equal as well, which keeps the placeholder. m_preview is tested too,
    // because after a rebuild of the content the old face is still stored but no widget shows it.
    if (m_preview && m_previewFace == face) {
        return;
    }
    m_previewFace = face;
    if (m_preview) {
        m_previewSlot->removeWidget(m_preview);
        m_preview->hide();
        m_preview->deleteLater();
        m_preview = nullptr;
    }
    if (!entry || !labelpage::printable(entry->product)) {
        auto* none = new QLabel(QStringLiteral("Add a product to see its label"));
        none->setObjectName(QStringLiteral("labelPreviewEmpty"));
        none->setAlignment(Qt::AlignCenter);
        none->setMinimumHeight(120);
        AppTextStyles::muted().withSize(14).applyTo(none);
        m_preview = none;
    } else {
        m_preview = new LabelPreview(
            m_storeName, setup().labelSize, labelpage::labelLineOf(*entry->product, entry->line.copies, m_showPrice));
    }
    m_previewSlot->addWidget(m_preview);
}

// Replaces the whole printer line at each change of status or setup: a loading bar, a picker with
// a refresh button, or a text.
void BarcodeLabelsPage::showPrinter()
{
    if (!m_printerSlot) {
        return;
    }
    if (m_printerLine) {
        m_printerSlot->removeWidget(m_printerLine);
        m_printerLine->hide();
        // The change may come from the picker or a button inside this box, so it is deleted once
        // their code has returned.
        m_printerLine->deleteLater();
    }
    const LabelPrinterSetup current = setup();
    const labelpage::PrinterLine line = labelpage::printerLineOf(m_status, current);
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("labelPrinterLine"));
    auto* row = bareRow(box, 8);
    const auto lookAgain = [this] { m_container.read(printerStatusProvider)->refresh(); };
    using Kind = labelpage::PrinterLine::Kind;
    if (line.kind == Kind::loading) {
        auto* bar = new QProgressBar(box);
        // A range from 0 to 0 makes Qt show a bar without a known end.
        bar->setRange(0, 0);
        bar->setTextVisible(false);
        bar->setFixedHeight(3);
        row->addWidget(bar, 1);
    } else if (line.kind == Kind::picked) {
        std::vector<OptionPicker<QString>::Option> options;
        for (const PrinterDevice& p : line.printers) {
            options.emplace_back(p.id, labelpage::printerEntryText(p));
        }
        auto* picker = new OptionPicker<QString>(
            std::move(options), line.picked->id, [this](const QString& id) { pickPrinter(id); }, QIcon(), box);
        picker->setObjectName(QStringLiteral("labelPrinterPicker"));
        // A line that cannot be picked from still shows the printer, but as a disabled picker.
        picker->setEnabled(line.pickable);
        row->addWidget(picker, 1);
        auto* refresh = new QToolButton(box);
        refresh->setObjectName(QStringLiteral("labelPrinterRefresh"));
        refresh->setIcon(appIcon(AppIcon::refresh));
        refresh->setIconSize(QSize(18, 18));
        refresh->setAutoRaise(true);
        refresh->setToolTip(QStringLiteral("Look for printers again"));
        connect(refresh, &QToolButton::clicked, this, lookAgain);
        row->addWidget(refresh);
    } else {
        auto* text = new QLabel(line.text, box);
        text->setObjectName(QStringLiteral("labelPrinterStatus"));
        text->setWordWrap(true);
        // Just these two kinds are shown in red, and they alone get the button to look again.
        const bool red = line.kind == Kind::noneFound || line.kind == Kind::notConnected;
        (red ? AppTextStyles::body().withSize(13).withColor(AppColors::negative()) : AppTextStyles::muted().withSize(13))
            .applyTo(text);
        row->addWidget(text, 1);
        if (red) {
            auto* again = labelsTextButton(QStringLiteral("Check again"), QStringLiteral("labelPrinterCheckAgain"), box);
            connect(again, &QToolButton::clicked, this, lookAgain);
            row->addWidget(again, 0, Qt::AlignTop);
        }
    }
    m_printerLine = box;
    m_printerSlot->addWidget(box);
}

void BarcodeLabelsPage::showPrintButton()
{
    if (!m_print) {
        return;
    }
    // Put together from the same fields as in print(), so the number on the button is the number
    // that would be printed. Without a job it shows the text for 0 labels.
    const std::optional<LabelJob> job = labelpage::jobOf(m_entries, m_storeName, setup().labelSize, m_showPrice);
    m_print->setLabel(labelpage::printLabel(job ? job->copies() : 0));
    m_print->setBusy(m_printing);
    // Comes after setBusy(), so that mayPrint() has the last word on whether the button can be
    // pressed.
    m_print->setEnabled(labelpage::mayPrint(job, m_printing));
}

void BarcodeLabelsPage::useStockOnHand()
{
    // stockCopies() is evaluated once, before the first change, so the keys and numbers come from
    // the list as it was at the tap.
    for (const auto& [key, copies] : labelpage::stockCopies(m_entries)) {
        m_cart->setCopies(key, copies);
    }
}

// Opens the size dialog and saves an accepted size. The fields, the dialog's result and this
// method share one working size, held by a shared pointer so that it lives as long as any of them
// needs it.
void BarcodeLabelsPage::changeSize()
{
    auto working = std::make_shared<LabelSize>(setup().labelSize);
    auto* dialog = new AppDialog(QStringLiteral("Label size"), QString(), QStringLiteral("Save size"), this);
    dialog->setObjectName(QStringLiteral("labelSizeDialog"));
    dialog->setContentWidth(460);
    // The callback has to be made before the fields exist, so it gets an empty holder that is
    // filled right after. A change reported during construction finds null and just updates the
    // working size.
    auto holder = std::make_shared<QPointer<LabelSizeFields>>();
    auto* fields = new LabelSizeFields(*working, [working, holder](const LabelSize& size) {
        *working = size;
        if (*holder) {
            (*holder)->setSize(size);
        }
    });
    *holder = fields;
    dialog->addContent(fields);
    const auto asking = [dialog, working] { return askLabelSize(dialog, working); };
    m_sizing->run(asking, [this](std::optional<LabelSize> chosen) {
        // Read again and not taken from before the dialog, which may have been open for a while.
        // Changing just the size in the current setup keeps a printer that was picked in the
        // meantime.
        const LabelPrinterSetup current = setup();
        if (!chosen || *chosen == current.labelSize) {
            return;
        }
        const LabelPrinterSetup next = current.copyWith({.labelSize = *chosen});
        const auto saving = [notifier = m_container.read(labelPrinterSetupProvider), next] { return notifier->save(next); };
        // The save runs on m_saving, whose failures are shown in the message bar.
        m_saving->start(saving);
    });
}

// Looks the id up in the current status, because the name is saved along with it. With no status,
// or an id that is no longer listed, nothing is saved.
void BarcodeLabelsPage::pickPrinter(const QString& printerId)
{
    if (!m_status.value) {
        return;
    }
    for (const PrinterDevice& p : m_status.value->printers) {
        if (p.id == printerId) {
            const LabelPrinterSetup next = setup().copyWith({.printerId = p.id, .printerName = p.name});
            // Picking the same printer again writes nothing. The name counts too: the same id
            // under a new name is saved.
            if (next == setup()) {
                return;
            }
            const auto saving = [notifier = m_container.read(labelPrinterSetupProvider), next] { return notifier->save(next); };
            m_saving->start(saving);
            return;
        }
    }
}

void BarcodeLabelsPage::print()
{
    // One copy of the entries serves both the job and the list of printed lines, so the two agree
    // even if the cart changes during the run.
    const QList<LabelEntry> entries = m_entries;
    const std::optional<LabelJob> job = labelpage::jobOf(entries, m_storeName, setup().labelSize, m_showPrice);
    // Checked here again, whatever the button allowed. A job of exactly kMaxJobCopies still goes
    // through.
    if (!job || job->copies() > labelpage::kMaxJobCopies) {
        return;
    }
    LabelPrintRun run;
    run.printer = m_container.read(labelPrinterProvider)->printer();
    run.cart = m_cart;
    run.reports = m_container.read(labelReportsProvider);
    run.requests = m_container.read(labelRequestsProvider);
    // A function and not a value: the cashier is looked up when the run asks for it, and the id is
    // empty if no one is signed in by then.
    run.cashierId = [session = m_container.read(sessionControllerProvider)] {
        const auto& s = session->state().session;
        return s ? s->cashierId : QString();
    };
    // The guarded pointer lets askToRetryLabels() notice that the page has been closed, in which
    // case it answers no.
    run.askToRetry = [page = QPointer<QWidget>(this), container = &m_container](QString message, QString detail, bool noPrinter) {
        return askToRetryLabels(page, container, std::move(message), std::move(detail), noPrinter);
    };
    QPointer<QWidget> host = MessageBar::hostOf(this);
    const Clock* clock = m_container.read(clockProvider).get();
    // The run gets its own copies of the job and the printed lines and does not capture the page.
    const auto printing = [run = std::move(run), job = *job, printed = labelpage::printedLinesOf(entries)] {
        return runLabelPrint(run, job, printed);
    };
    // The run may end without a message, and then nothing is shown. Errors take the other way,
    // through the failed signal connected in the constructor.
    m_printRun->run(printing, [host, clock](std::optional<QString> message) {
        if (message) {
            MessageBar::showIn(host, *message, *clock);
        }
    });
}

} // namespace pos

#include "barcode_labels_page.moc"
