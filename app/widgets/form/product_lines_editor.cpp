/*
 * Searches a product list and turns picks into order lines held by the form. Typing or a new index
 * runs showOptions(), which fills m_offered with positions in the indexed products; a click, an
 * activation or Return resolves a product and hands it to choose(). choose() and removeLine()
 * alter the form's list, rebuild the row widgets from it and then report the change. Typing a
 * quantity or price writes straight to the list and leaves the rows in place.
 */
#include "widgets/form/product_lines_editor.h"

#include "features/catalog/catalog_providers.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/text_style.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/elided_label.h"
#include "widgets/form/form_field.h"
#include "widgets/seams/binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace pos {

// The common part of both public constructors, which supply the products afterwards. The callback
// given to m_index uses m_search and m_options, which are initialised after it, so it must not run
// until they exist.
ProductLinesEditor::ProductLinesEditor(Params params, QWidget* parent) :
    QWidget(parent),
    m_params(std::move(params)),
    m_index(
        this, [](const QList<Product>& products) { return ProductLineSearch(products); }, [this] { showOptions(); }),
    m_picker(new QWidget(this)),
    m_search(new QLineEdit(m_picker)),
    m_options(new QListWidget(m_picker))
{
    // The editor holds a pointer and not a copy, so the form's list must outlive it.
    Q_ASSERT(m_params.lines);
    setObjectName(QStringLiteral("productLinesEditor"));
    auto* column = bareColumn(this, 0);

    m_picker->setObjectName(QStringLiteral("product-picker-0"));
    auto* pickerColumn = bareColumn(m_picker, 4);
    m_search->setObjectName(QStringLiteral("product-search"));
    m_search->setPlaceholderText(QStringLiteral("Name, SKU or barcode"));
    m_search->addAction(tintedIcon(appIcon(AppIcon::search), AppColors::secondaryText(), 18), QLineEdit::LeadingPosition);
    pickerColumn->addWidget(new FormField(labelled(QStringLiteral("Add a product")), m_search, m_picker));
    m_options->setObjectName(QStringLiteral("productOptions"));
    m_options->setMaximumHeight(240);
    m_options->hide();
    pickerColumn->addWidget(m_options);
    column->addWidget(m_picker);
    column->addSpacing(10);

    m_rowsColumn = new QVBoxLayout;
    m_rowsColumn->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_rowsColumn);

    // textEdited fires for the user's typing only, not for a clear() from code.
    connect(m_search, &QLineEdit::textEdited, this, [this] { showOptions(); });
    // A scanner ends its code with Return: the product the code names
    // exactly (barcode, else SKU), else the first product offered. A code
    // may also sit inside another product's SKU, earlier in the catalog.
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        const ProductLineSearch& index = m_index.table();
        if (const std::optional<qsizetype> at = index.exact(m_search->text())) {
            // Taken by value, so the product stays whole even if the form replaces the catalog
            // from its onChanged while choose() runs.
            const Product product = index.products().at(*at);
            choose(product);
        } else if (!m_offered.isEmpty()) {
            chooseOption(0);
        }
    });
    connect(m_options, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { chooseOption(m_options->row(item)); });
    connect(m_options, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { chooseOption(m_options->row(item)); });
    rebuildRows();
}

ProductLinesEditor::ProductLinesEditor(ProviderContainer& container, Params params, QWidget* parent) :
    ProductLinesEditor(std::move(params), parent)
{
    bindState(this, container, catalogProvider, [this](const AsyncState<QList<Product>>& state) {
        // Nothing to offer while the catalog loads.
        setProducts(state.value.value_or(QList<Product>()));
    });
}

ProductLinesEditor::ProductLinesEditor(QList<Product> products, Params params, QWidget* parent) :
    ProductLinesEditor(std::move(params), parent)
{
    setProducts(std::move(products));
}

void ProductLinesEditor::setProducts(QList<Product> products) { m_index.setProducts(std::move(products)); }

QList<Product> ProductLinesEditor::options() const
{
    QList<Product> out;
    // m_offered holds positions, which mean something only in the table they were found in;
    // showOptions() finds them again when the index changes.
    for (const qsizetype at : m_offered) {
        out.append(m_index.table().products().at(at));
    }
    return out;
}

QString ProductLinesEditor::rateText(qint64 taxRateBps)
{
    // Division drops the fraction: 1250 gives 12 and 50, shown as "12.5", while 1825 gives 18 and
    // 25, shown as "18.25". For -50 the whole part is 0 and carries no minus, so the sign is added
    // by hand: "-0.5". For -150 the whole part is already -1.
    const qint64 whole = taxRateBps / 100;
    const qint64 cents = qAbs(taxRateBps % 100);
    const QString sign = taxRateBps < 0 && whole == 0 ? QStringLiteral("-") : QString();
    if (cents % 10 == 0) {
        return sign + QString::number(whole) + u'.' + QString::number(cents / 10);
    }
    return sign + QString::number(whole) + u'.' + QStringLiteral("%1").arg(cents, 2, 10, QLatin1Char('0'));
}

// A line at 2 becomes "3". A quantity that gives no number counts as 0, so the next pick makes it
// "1".
QString ProductLinesEditor::pickedAgain(const EditableLine& line) { return QString::number(line.quantity().value_or(0) + 1); }

void ProductLinesEditor::showOptions()
{
    const ProductLineSearch& index = m_index.table();
    m_offered = index.options(m_search->text());
    m_options->clear();
    // The items go in the order of m_offered, so a row number in the list is also a position in
    // m_offered. chooseOption() relies on this.
    for (const qsizetype at : m_offered) {
        m_options->addItem(index.products().at(at).name);
    }
    m_options->setVisible(!m_offered.isEmpty());
}

void ProductLinesEditor::chooseOption(int row)
{
    // Rows outside the current offer, such as -1 for an item that is not in the list, are ignored.
    if (row < 0 || row >= m_offered.size()) {
        return;
    }
    const Product product = m_index.table().products().at(m_offered.at(row));
    choose(product);
}

void ProductLinesEditor::choose(const Product& product)
{
    QList<EditableLine>& lines = *m_params.lines;
    // Lines are matched by variant, so two variants of one product get a line each.
    const auto same = std::find_if(
        lines.begin(), lines.end(), [&](const EditableLine& l) { return l.product.variantId == product.variantId; });
    if (same != lines.end()) {
        same->qty = pickedAgain(*same);
    } else {
        lines.append(EditableLine{product});
    }
    // A fresh, empty search for the next product.
    ++m_generation;
    // The name counts the choices made: "product-picker-0" becomes "product-picker-1" after the
    // first.
    m_picker->setObjectName(QStringLiteral("product-picker-") + QString::number(m_generation));
    m_search->clear();
    // clear() does not emit textEdited, so the options for the empty text are found here.
    showOptions();
    m_search->setFocus();
    // The rows are rebuilt before the form hears of the change, so its callback finds them in step
    // with the list.
    rebuildRows();
    changed();
}

void ProductLinesEditor::removeLine(int index)
{
    QList<EditableLine>& lines = *m_params.lines;
    if (index < 0 || index >= lines.size()) {
        return;
    }
    lines.removeAt(index);
    rebuildRows();
    changed();
}

void ProductLinesEditor::changed()
{
    if (m_params.onChanged) {
        m_params.onChanged();
    }
}

// Makes the row widgets afresh from the form's list. Each row's handlers capture its position `i`,
// so a change to the number or order of the lines must be followed by a call to this method, or
// edits would reach the wrong line.
void ProductLinesEditor::rebuildRows()
{
    if (m_rows) {
        // The pressed "Remove" may be inside: let its click finish first.
        m_rows->hide();
        m_rows->deleteLater();
    }
    m_rows = new QWidget(this);
    m_rows->setObjectName(QStringLiteral("productLines"));
    auto* rows = bareColumn(m_rows, 8);
    const QList<EditableLine>& lines = *m_params.lines;
    if (lines.isEmpty()) {
        auto* none = new QLabel(QStringLiteral("No products yet."), m_rows);
        none->setObjectName(QStringLiteral("noProductLines"));
        AppTextStyles::muted().withSize(13).applyTo(none);
        rows->addWidget(none);
    }
    for (int i = 0; i < lines.size(); ++i) {
        const EditableLine& line = lines.at(i);
        auto* row = new QWidget(m_rows);
        row->setObjectName(QStringLiteral("line-") + QString::number(i));
        auto* h = bareRow(row, 0);

        auto* text = new QVBoxLayout;
        text->setSpacing(2);
        auto* name = new ElidedLabel(line.product.name, row);
        AppTextStyles::bodyStrong().withSize(13).applyTo(name);
        auto* facts
            = new ElidedLabel(line.product.sku + QStringLiteral(" · GST ") + rateText(line.product.taxRateBps) + u'%', row);
        AppTextStyles::muted().withSize(12).applyTo(facts);
        text->addWidget(name);
        text->addWidget(facts);
        h->addLayout(text, 1);
        h->addSpacing(8);

        auto* qty = new QLineEdit(line.qty, row);
        qty->setObjectName(QStringLiteral("line-qty-") + QString::number(i));
        qty->setAlignment(Qt::AlignCenter);
        qty->setInputMethodHints(Qt::ImhDigitsOnly);
        auto* qtyField = new FormField(labelled(QStringLiteral("Qty")), qty, row);
        qtyField->setFixedWidth(80);
        connect(qty, &QLineEdit::textEdited, this, [this, i](const QString& t) {
            // The form can shorten its list without the rows being rebuilt, so the captured
            // position is checked before use.
            if (i < m_params.lines->size()) {
                (*m_params.lines)[i].qty = t;
                // No rebuild here: it would replace the field being typed in, and its cursor and
                // focus with it.
                changed();
            }
        });
        h->addWidget(qtyField);

        // Without a price label the row has no price field, and the line's price text is left as
        // it is.
        if (m_params.priceLabel) {
            h->addSpacing(8);
            auto* price = new QLineEdit(line.price, row);
            price->setObjectName(QStringLiteral("line-price-") + QString::number(i));
            price->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
            auto* priceField = new FormField(labelled(*m_params.priceLabel, {}, QStringLiteral("₹ ")), price, row);
            priceField->setFixedWidth(110);
            connect(price, &QLineEdit::textEdited, this, [this, i](const QString& t) {
                if (i < m_params.lines->size()) {
                    (*m_params.lines)[i].price = t;
                    changed();
                }
            });
            h->addWidget(priceField);
        }

        auto* remove = new QToolButton(row);
        remove->setObjectName(QStringLiteral("line-remove-") + QString::number(i));
        remove->setIcon(tintedIcon(appIcon(AppIcon::discard), AppColors::secondaryText(), 18));
        remove->setToolTip(QStringLiteral("Remove"));
        remove->setAutoRaise(true);
        connect(remove, &QToolButton::clicked, this, [this, i] { removeLine(i); });
        h->addWidget(remove, 0, Qt::AlignVCenter);
        rows->addWidget(row);
    }
    // The replaced rows are hidden by now but stay alive until the event loop deletes them, so
    // both sets exist for a moment.
    m_rowsColumn->addWidget(m_rows);
    // Shown now, not when the layout gets round to it: the rows are the form.
    m_rows->show();
}

} // namespace pos
