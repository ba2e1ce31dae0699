/*
 * Shows the category and status of a ListFilter and reports the user's choices through the
 * callbacks in Params, without changing the filter itself. The owner passes the resulting filter
 * back through setFilter(), which updates both boxes and the note under them. m_params.filter
 * holds the last filter given and is read again when the options or the brand colours change.
 */
#include "pages/inventory/inventory_filters_card.h"

#include "features/catalog/catalog_figures.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/brand_x.h"
#include "theme/text_style.h"
#include "widgets/cards/card_header.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/filter_box.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace pos {

namespace {

// A small label over its box.
QWidget* labeledBox(const QString& label, QWidget* box)
{
    // Neither widget needs deleting here: the label has the holder as parent, and adding the box
    // to the holder's layout reparents it there.
    auto* holder = new QWidget;
    auto* column = bareColumn(holder, 6);
    auto* text = new QLabel(label, holder);
    AppTextStyles::label().withSize(12).applyTo(text);
    column->addWidget(text);
    column->addWidget(box);
    return holder;
}

} // namespace

QString InventoryFiltersCard::noteFor(const ListFilter& filter)
{
    return filter.isActive() ? QStringLiteral("Showing a filtered list.") : QStringLiteral("Showing every product.");
}

InventoryFiltersCard::InventoryFiltersCard(Params params, QWidget* parent) :
    AppCard(nullptr, {16, 16, 16, 16}, AppColors::card(), AppColors::border(), parent), m_params(std::move(params))
{
    setObjectName(QStringLiteral("inventoryFiltersCard"));
    auto* body = new QWidget;
    auto* column = bareColumn(body, 14);

    auto* clearAll = new QToolButton;
    clearAll->setObjectName(QStringLiteral("inventoryClearAll"));
    clearAll->setProperty("role", "textButton");
    clearAll->setText(QStringLiteral("Clear All"));
    clearAll->setCursor(Qt::PointingHandCursor);
    connect(clearAll, &QToolButton::clicked, this, [this] {
        // Each callback may be left empty in Params; calling an empty std::function would throw.
        if (m_params.onClear) {
            m_params.onClear();
        }
    });
    column->addWidget(new CardHeader(appIcon(AppIcon::filterOff), QStringLiteral("Filters"), std::nullopt, clearAll));

    m_category = new FilterBox(QStringLiteral("All Categories"), m_params.categories, m_params.filter.category,
        [this](const std::optional<QString>& name) {
            if (m_params.onCategory) {
                m_params.onCategory(name);
            }
        });
    m_category->setObjectName(QStringLiteral("inventoryCategoryBox"));
    // The box works in label texts, so the status is turned into its label on the way in and back
    // into an optional StockStatus on the way out.
    m_status = new FilterBox(QStringLiteral("All Status"), stockStatusLabels(), labelOfStatus(m_params.filter.status),
        [this](const std::optional<QString>& text) {
            if (m_params.onStatus) {
                m_params.onStatus(stockStatusOfLabel(text));
            }
        });
    m_status->setObjectName(QStringLiteral("inventoryStatusBox"));
    auto* boxes = new QHBoxLayout;
    boxes->setSpacing(12);
    boxes->addWidget(labeledBox(QStringLiteral("Category"), m_category), 1);
    boxes->addWidget(labeledBox(QStringLiteral("Status"), m_status), 1);
    column->addLayout(boxes);
    column->addStretch(1);
    m_note = new QLabel(body);
    m_note->setObjectName(QStringLiteral("inventoryFilterNote"));
    column->addWidget(m_note);
    setChild(body);
    // Runs only once both boxes and the note exist, since setFilter() uses all three; it also
    // gives the note its first text.
    setFilter(m_params.filter);
    followBrand(m_note, [this](const BrandColors& b) { paintNote(b); });
}

void InventoryFiltersCard::setCategories(const QStringList& categories)
{
    m_params.categories = categories;
    m_category->setOptions(categories);
    // The options were just replaced, so the chosen category is set again from the filter kept
    // here.
    m_category->setValue(m_params.filter.category);
}

void InventoryFiltersCard::setFilter(const ListFilter& filter)
{
    m_params.filter = filter;
    m_category->setValue(filter.category);
    m_status->setValue(labelOfStatus(filter.status));
    m_note->setText(noteFor(filter));
    // The colour depends on whether the filter is active, so a new filter needs a repaint even
    // when the brand stays the same.
    paintNote(BrandX::brand(m_note));
}

void InventoryFiltersCard::paintNote(const BrandColors& brand)
{
    (m_params.filter.isActive() ? AppTextStyles::body().withSize(13).withColor(brand.primary)
                                : AppTextStyles::muted().withSize(13))
        .applyTo(m_note);
}

} // namespace pos
