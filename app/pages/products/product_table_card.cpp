/*
 * Shows the filtered catalog a page at a time, with buttons on each row and a footer to move
 * through it. Data comes in through setSelection and is drawn by showPage, which copies the page's
 * products into m_shown and the model, then has placeActions fit the buttons to the rows. The
 * arrows and the size picker change the page index or size and call showPage again. If an
 * incomplete selection is too short for the page, showPage asks the owner through onNeedRows and
 * leaves the old page up until setSelection is called again. Taps and buttons are answered from
 * m_shown.
 */
#include "pages/products/product_table_card.h"

#include "features/catalog/catalog_filters.h"
#include "features/catalog/catalog_views.h"
#include "pages/products/products_rules.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/brand_x.h"
#include "theme/text_style.h"
#include "utils/fmt.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/option_picker.h"
#include "widgets/list/pager.h"
#include "widgets/list/record_table.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace pos {

namespace {

// The place of the nameless last column in productColumns, counted from 0. Adding or moving a
// column means changing this and the list of looks in the constructor as well.
constexpr int kProductActionsColumn = 9;

// The order here is matched by position elsewhere: the constructor's looks make columns 4
// (Category) and 8 (Status) pills. Each with() applies to the column added just before it, so the
// two must stay together.
std::vector<ListColumn<ProductRow>> productColumns()
{
    std::vector<ListColumn<ProductRow>> c;
    c.emplace_back(QStringLiteral("#"), [](const ProductRow& r) { return QVariant(QString::number(r.number)); });
    // The cell has no text; the same box icon is drawn for every product through the decoration
    // role.
    c.emplace_back(QStringLiteral("Image"), [](const ProductRow&) { return QVariant(); });
    c.back().with(Qt::DecorationRole, [](const ProductRow&) { return QVariant(appIcon(AppIcon::box)); });
    c.back().with(RecordRole::tileSize, [](const ProductRow&) { return QVariant(52); });
    c.emplace_back(QStringLiteral("Product Name"), [](const ProductRow& r) { return QVariant(r.product.name); });
    c.emplace_back(QStringLiteral("SKU"), [](const ProductRow& r) { return QVariant(r.product.sku); });
    c.back().with(Qt::ForegroundRole, [](const ProductRow&) { return QVariant(AppColors::secondaryText()); });
    c.emplace_back(QStringLiteral("Category"), [](const ProductRow& r) { return QVariant(r.product.category.name()); });
    c.back().with(
        RecordRole::tone, [](const ProductRow& r) { return QVariant(QColor::fromRgb(r.product.category.color().value())); });
    c.emplace_back(QStringLiteral("Price"), [](const ProductRow& r) { return QVariant(Fmt::rupees(r.product.price)); });
    c.emplace_back(
        QStringLiteral("GST"), [](const ProductRow& r) { return QVariant(QString::number(r.product.taxPercent) + u'%'); });
    c.emplace_back(QStringLiteral("Stock"), [](const ProductRow& r) { return QVariant(QString::number(r.product.stock)); });
    c.emplace_back(
        QStringLiteral("Status"), [](const ProductRow& r) { return QVariant(label(productStockStatus(r.product.stock))); });
    c.back().with(RecordRole::tone,
        [](const ProductRow& r) { return QVariant(QColor::fromRgb(color(productStockStatus(r.product.stock)).value())); });
    // Empty on purpose: placeActions lays the buttons over this cell as an index widget.
    c.emplace_back(QString(), [](const ProductRow&) { return QVariant(); });
    return c;
}

// At ten rows a page, product number 11 has slot 0 and so the key "0", the same key number 1 had
// on the page before.
QString productRowKey(const ProductRow& r) { return QString::number(r.slot); }

// The icon is tinted inside the brand callback, so it takes the brand's primary colour, unlike
// productArrow, which tints once with the text colour.
QToolButton* productIconButton(AppIcon icon, const QString& tip, const QString& name, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setFixedSize(34, 34);
    b->setIconSize(QSize(20, 20));
    followBrand(b, [b, icon](const BrandColors& brand) { b->setIcon(tintedIcon(appIcon(icon), brand.primary, 20)); });
    return b;
}

QToolButton* productArrow(AppIcon icon, const QString& name, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setFixedSize(34, 34);
    b->setIcon(tintedIcon(appIcon(icon), AppColors::text(), 18));
    return b;
}

// A disabled arrow is drawn at 40 %.
void showArrowEnabled(QToolButton* arrow, bool enabled)
{
    arrow->setEnabled(enabled);
    // The effect is made on the first call and found again on later ones, so paging back and forth
    // changes the opacity of one object. The arrow owns it.
    auto* fade = qobject_cast<QGraphicsOpacityEffect*>(arrow->graphicsEffect());
    if (!fade) {
        fade = new QGraphicsOpacityEffect(arrow);
        arrow->setGraphicsEffect(fade);
    }
    fade->setOpacity(enabled ? 1.0 : 0.4);
}

} // namespace

ProductTableCard::ProductTableCard(Params params, QWidget* parent) :
    AppCard(nullptr, {16, 16, 16, 12}, AppColors::card(), AppColors::border(), parent), m_params(std::move(params))
{
    setObjectName(QStringLiteral("productTableCard"));
    auto* body = new QWidget;
    auto* column = bareColumn(body, 0);

    m_toolbar = new ListFilterBar(m_params.toolbar, body);
    m_toolbar->setObjectName(QStringLiteral("productToolbar"));
    column->addWidget(m_toolbar);
    column->addSpacing(16);

    m_model = new ListModel<ProductRow, QString>(productColumns(), productRowKey, this);
    QList<RecordColumn> look;
    // Nine widths for the columns up to Status; the tenth, for the buttons, is appended below with
    // its own alignment.
    for (const int flex : {1, 2, 6, 4, 4, 3, 2, 2, 4}) {
        look.append(RecordColumn{.kind = CellKind::text, .flex = flex});
    }
    look[4].kind = CellKind::pill;
    look[8].kind = CellKind::pill;
    look.append(RecordColumn{.kind = CellKind::text, .flex = 2, .align = Qt::AlignHCenter});
    m_table = new RecordTable(m_model,
        {.columns = look,
            .showHeader = true,
            .onSelect =
                [this](int row) {
                    // The row is an index into m_shown, which holds the same rows as the model.
                    // The range check drops a row of -1 or one past the page.
                    if (row >= 0 && row < m_shown.size() && m_params.onAddToBill) {
                        m_params.onAddToBill(m_shown.at(row).product);
                    }
                },
            .rowHeight = rowHeight,
            .minWidth = 860},
        body);
    m_table->setObjectName(QStringLiteral("productTable"));
    // A tap adds a product and takes the keys to the card, out of the
    // search box, so the next scan adds its product. The table never has
    // them: it would take a scanner's code as type-ahead and its Enter as
    // "add the row reached".
    m_table->setFocusPolicy(Qt::NoFocus);
    setFocusPolicy(Qt::ClickFocus);
    m_table->horizontalHeader()->setFixedHeight(42);
    column->addWidget(m_table, 1);
    column->addSpacing(8);

    // The footer: what is shown, the page size, the arrows.
    auto* footer = new QWidget(body);
    footer->setObjectName(QStringLiteral("productFooter"));
    auto* line = bareRow(footer, 8);
    m_footerText = new QLabel(footer);
    m_footerText->setObjectName(QStringLiteral("productFooterText"));
    AppTextStyles::muted().withSize(13).applyTo(m_footerText);
    line->addWidget(m_footerText, 1);
    auto* perPage = new QLabel(QStringLiteral("Rows per page:"), footer);
    AppTextStyles::muted().withSize(13).applyTo(perPage);
    line->addWidget(perPage);
    // A new size goes back to the first page, since the old index would point elsewhere: index 3
    // starts at row 31 with ten a page but at row 151 with fifty. The size also raises rowsWanted,
    // from 11 to 51 on the first page, so showPage may have to ask for more rows.
    m_sizePicker = new OptionPicker<int>(
        {{10, QStringLiteral("10")}, {25, QStringLiteral("25")}, {50, QStringLiteral("50")}}, m_pageSize,
        [this](const int& size) {
            m_pageSize = size;
            m_pageIndex = 0;
            m_sizePicker->setValue(size);
            showPage();
        },
        {}, footer);
    m_sizePicker->setObjectName(QStringLiteral("productRowsPerPage"));
    m_sizePicker->setToolTip(QStringLiteral("Rows per page"));
    m_sizePicker->setFixedWidth(84);
    line->addWidget(m_sizePicker);
    m_previous = productArrow(AppIcon::chevronRight, QStringLiteral("productPreviousPage"), footer);
    // Replaces the icon productArrow has just set with the same chevron mirrored left to right.
    m_previous->setIcon(
        QIcon(tinted(appIcon(AppIcon::chevronRight), AppColors::text(), 18).transformed(QTransform().scale(-1, 1))));
    m_previous->setToolTip(QStringLiteral("Previous page"));
    m_pageNumber = new QLabel(footer);
    m_pageNumber->setObjectName(QStringLiteral("productPageNumber"));
    m_pageNumber->setAlignment(Qt::AlignCenter);
    m_pageNumber->setMinimumWidth(34);
    m_pageNumber->setFixedHeight(34);
    m_next = productArrow(AppIcon::chevronRight, QStringLiteral("productNextPage"), footer);
    m_next->setToolTip(QStringLiteral("Next page"));
    line->addWidget(m_previous);
    line->addWidget(m_pageNumber);
    line->addWidget(m_next);
    followBrand(m_pageNumber, [this](const BrandColors& b) {
        AppTextStyles::bodyStrong().withSize(13).withColor(AppColors::card()).applyTo(m_pageNumber);
        m_pageNumber->setStyleSheet(
            QStringLiteral("QLabel { background: %1; border-radius: 8px; padding: 0 10px; }").arg(AppColors::css(b.primary)));
    });
    connect(m_previous, &QToolButton::clicked, this, [this] {
        // Steps from the page shown, not from m_pageIndex, which may lie past the end after a
        // narrower filter. With index 5 kept and two pages left, the page shown is 1, so one click
        // leads to 0; counting from 5 would give 4 and seem to do nothing.
        const PageSlice s = pageSlice(int(m_selection.rows.size()), m_pageSize, m_pageIndex);
        if (s.page >= 1) {
            m_pageIndex = s.page - 1;
            showPage();
        }
    });
    connect(m_next, &QToolButton::clicked, this, [this] {
        const PageSlice s = pageSlice(int(m_selection.rows.size()), m_pageSize, m_pageIndex);
        // Also works while the selection is incomplete, thanks to the one extra row: 11 rows at
        // ten a page make two pages, so the arrow is live. The click sets index 1, which wants 21
        // rows, and showPage asks for them.
        if (s.page < s.pageCount - 1) {
            m_pageIndex = s.page + 1;
            showPage();
        }
    });
    column->addWidget(footer);
    setChild(body);
    // Draws the empty page. The selection starts out empty but complete, so this does not call
    // onNeedRows before the owner is ready.
    showPage();
}

// The page index is kept, so fresh data for the same filter does not throw the cashier back to the
// first page.
void ProductTableCard::setSelection(ProductSelection selection)
{
    m_selection = std::move(selection);
    showPage();
}

void ProductTableCard::setCategories(const QStringList& categories) { m_toolbar->setCategories(categories); }

void ProductTableCard::setFilter(const ListFilter& filter) { m_toolbar->setFilter(filter); }

void ProductTableCard::setCanPrintLabels(bool can)
{
    if (can == m_params.canPrintLabels) {
        return;
    }
    m_params.canPrintLabels = can;
    // Whether a row has a print button is settled when actionsFor builds it, and placeActions
    // builds only where a cell has no widget. Taking the widgets off first makes it build them
    // anew with the new permission.
    for (int r = 0; r < m_model->rowCount(); ++r) {
        m_table->setIndexWidget(m_model->index(r, kProductActionsColumn), nullptr);
    }
    placeActions();
}

void ProductTableCard::showPage()
{
    const int n = int(m_selection.rows.size());
    // On page index 2 with ten a page 31 rows are wanted, so an incomplete selection of 25 stops
    // here. Without an onNeedRows handler the rows at hand are drawn instead.
    if (!m_selection.complete && n < rowsWanted() && m_params.onNeedRows) {
        m_params.onNeedRows();
        return;
    }
    const PageSlice s = pageSlice(n, m_pageSize, m_pageIndex);
    QList<ProductRow> rows;
    rows.reserve(s.end - s.start);
    // rows holds positions in the catalog, so each product is looked up through it. With 60 rows,
    // 25 a page and index 1, i runs from 25 to 49: the numbers are 26 to 50 and the slots 0 to 24.
    for (int i = s.start; i < s.end; ++i) {
        rows.append(ProductRow{i + 1, toProduct(m_selection.catalog.at(m_selection.rows.at(i))), i - s.start});
    }
    m_shown = rows;
    // The model must have the new rows before placeActions, which takes both the row count and the
    // products from it.
    m_model->setItems(rows);
    placeActions();
    // The count waits for the whole selection; the page before it is exact.
    if (m_selection.complete) {
        m_footerText->setText(ProductsRules::footerText(s.start, s.end - s.start, n));
    }
    m_pageNumber->setText(QString::number(s.page + 1));
    showArrowEnabled(m_previous, s.page >= 1);
    showArrowEnabled(m_next, s.page < s.pageCount - 1);
}

void ProductTableCard::placeActions()
{
    for (int r = 0; r < m_model->rowCount(); ++r) {
        const QModelIndex at = m_model->index(r, kProductActionsColumn);
        const Product& product = m_model->at(r).product;
        QWidget* shown = m_table->indexWidget(at);
        // A cell without buttons gets new ones; buttons that belong to another product are pointed
        // at this one; buttons already right are left alone. Turning a page thus creates no
        // widgets for rows that have them.
        if (!shown) {
            m_table->setIndexWidget(at, actionsFor(product));
        } else if (shown->property("variantId").toString() != product.variantId) {
            fillActions(shown, product);
        }
    }
}

// Finds the row by the variant id stored on the box, and gives null when that product is not on
// the page. The pointer leads into m_shown and holds only until showPage replaces that list.
const Product* ProductTableCard::shownProduct(const QWidget* box) const
{
    const QString id = box->property("variantId").toString();
    for (const ProductRow& row : m_shown) {
        if (row.product.variantId == id) {
            return &row.product;
        }
    }
    return nullptr;
}

QWidget* ProductTableCard::actionsFor(const Product& product)
{
    // Made without a parent; setIndexWidget hands it to the table.
    auto* box = new QWidget;
    auto* line = bareRow(box, 2);
    line->addStretch(1);
    if (m_params.canPrintLabels) {
        auto* print = productIconButton(AppIcon::qrCode, QStringLiteral("Print label"), QString(), box);
        print->setProperty("action", QStringLiteral("print"));
        // Captures the box and not the product, because the same box serves another product after
        // a page change. The product is looked up at the click.
        connect(print, &QToolButton::clicked, this, [this, box] {
            if (const Product* p = shownProduct(box); p && m_params.onPrintLabel) {
                // Copied before the call: the handler may lead to a new page, which would replace
                // m_shown and leave p dangling.
                const Product product = *p;
                m_params.onPrintLabel(product);
            }
        });
        line->addWidget(print);
    }
    auto* add = productIconButton(AppIcon::cart, QStringLiteral("Add to bill"), QString(), box);
    add->setProperty("action", QStringLiteral("add"));
    connect(add, &QToolButton::clicked, this, [this, box] {
        if (const Product* p = shownProduct(box); p && m_params.onAddToBill) {
            const Product product = *p;
            m_params.onAddToBill(product);
        }
    });
    line->addWidget(add);
    line->addStretch(1);
    // Comes last, as it names the buttons it finds in the box.
    fillActions(box, product);
    return box;
}

// Points a box at a product. The variantId property is what shownProduct and placeActions read;
// the "action" property tells which button is which, so that "productPrintLabel-" or
// "productAddToBill-" can be put before the id.
void ProductTableCard::fillActions(QWidget* box, const Product& product)
{
    box->setProperty("variantId", product.variantId);
    for (QToolButton* b : box->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
        const QString action = b->property("action").toString();
        b->setObjectName((action == QLatin1String("print") ? QStringLiteral("productPrintLabel-") : QStringLiteral("productAddToBill-"))
            + product.variantId);
    }
}

} // namespace pos
