/*
 * Lays out a search box above two choice boxes and a clear button, and passes every edit to the
 * callbacks in the parameters. The owner answers through setFilter, which writes to a control only
 * where it differs from the filter. The last query taken from the owner is remembered apart from
 * the box's text, so that a query can be kept without being shown. Widths are worked out again on
 * each resize.
 */
#include "widgets/list/list_filter_bar.h"

#include "features/catalog/catalog_figures.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/clear_filters_button.h"
#include "widgets/controls/filter_box.h"
#include "widgets/controls/flow_layout.h"
#include "widgets/controls/search_field.h"

#include <QVBoxLayout>

namespace pos {

ListFilterBar::Widths ListFilterBar::widths(int width, int oneLineFrom, int buttonWidth)
{
    if (width >= oneLineFrom) {
        // The 24 is two gaps of 12. At width 640 with a button of 130 each box gets 243, and 243 +
        // 243 + 130 + 24 is 640 again.
        return {(width - buttonWidth - 24) / 2, buttonWidth};
    }
    // At width 500 this gives 244 each, two to a line with one gap of 12. The floor of 0 covers
    // widths below 12.
    const int each = qMax(0, (width - 12) / 2);
    return {each, each};
}

ListFilterBar::ListFilterBar(Params params, QWidget* parent) : QWidget(parent), m_params(std::move(params))
{
    setObjectName(QStringLiteral("listFilterBar"));
    // Starting from the given query makes a later setFilter with the same query count as no
    // change.
    m_followedQuery = m_params.filter.query;
    auto* column = bareColumn(this, 12);

    SearchField::Params search;
    search.hint = m_params.searchHint;
    search.scanFocusesBox = true;
    search.onChanged = [this](const QString& text) {
        if (m_params.onQuery) {
            m_params.onQuery(text);
        }
    };
    m_search = new SearchField(std::move(search), this);
    column->addWidget(m_search);

    m_row = new QWidget(this);
    auto* flow = new FlowLayout(12, 12, m_row);
    flow->setContentsMargins(0, 0, 0, 0);
    m_category = new FilterBox(
        m_params.categoryHint, m_params.categories, m_params.filter.category,
        [this](const std::optional<QString>& name) {
            if (m_params.onCategory) {
                m_params.onCategory(name);
            }
        },
        m_row);
    m_category->setObjectName(QStringLiteral("filterBarCategory"));
    m_status = new FilterBox(
        m_params.statusHint, stockStatusLabels(), labelOfStatus(m_params.filter.status),
        [this](const std::optional<QString>& text) {
            if (m_params.onStatus) {
                // The box deals in label texts, so the status is converted here and back again in
                // setFilter.
                m_params.onStatus(stockStatusOfLabel(text));
            }
        },
        m_row);
    m_status->setObjectName(QStringLiteral("filterBarStatus"));
    m_clear = new ClearFiltersButton(
        [this] {
            if (m_params.onClear) {
                m_params.onClear();
            }
        },
        m_row);
    m_clear->setObjectName(QStringLiteral("filterBarClear"));
    flow->addWidget(m_category);
    flow->addWidget(m_status);
    flow->addWidget(m_clear);
    column->addWidget(m_row);
    fitWidths();
}

void ListFilterBar::setCategories(const QStringList& categories)
{
    if (categories == m_params.categories) {
        return;
    }
    m_params.categories = categories;
    m_category->setOptions(categories);
    // The choice is set again after the options are replaced, and comes from the kept filter
    // rather than from the box.
    m_category->setValue(m_params.filter.category);
}

void ListFilterBar::setFilter(const ListFilter& filter)
{
    m_params.filter = filter;
    if (m_category->value() != filter.category) {
        m_category->setValue(filter.category);
    }
    const std::optional<QString> status = labelOfStatus(filter.status);
    if (m_status->value() != status) {
        m_status->setValue(status);
    }
    // Only a change of the query reaches the box; a query kept from an
    // earlier visit leaves a new box empty.
    if (filter.query != m_followedQuery) {
        m_followedQuery = filter.query;
        // When the user types "ri" and the owner sends "ri" back, the texts are equal and the box
        // is left alone during typing.
        if (m_search->text() != filter.query) {
            m_search->setText(filter.query);
        }
    }
}

void ListFilterBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitWidths();
}

void ListFilterBar::fitWidths()
{
    const Widths w = widths(width(), m_params.oneLineFrom, m_params.buttonWidth);
    m_category->setFixedWidth(w.box);
    m_status->setFixedWidth(w.box);
    m_clear->setFixedWidth(w.button);
}

} // namespace pos
