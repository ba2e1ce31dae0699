/*
 * Lays out a search field and add button above a table and a footer, and passes user actions on
 * through the callbacks it was given. It fetches and filters nothing itself: the owner answers a
 * search by calling setContent(), which updates table, footer and pager together. Separately, each
 * resize runs arrange(), which puts the search field and the button on one line or two.
 */
#include "pages/purchases/supplier_list_card.h"

#include "pages/purchases/supplier_table.h"
#include "pages/purchases/suppliers_page_rules.h"
#include "theme/app_icons.h"
#include "theme/text_style.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/busy_button.h"
#include "widgets/controls/search_field.h"
#include "widgets/list/pager.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace pos {

SupplierListCard::SupplierListCard(Params params, QWidget* parent) :
    AppCard(nullptr, {16, 16, 16, 16}, AppColors::card(), AppColors::border(), parent)
{
    setObjectName(QStringLiteral("supplierListCard"));
    auto* body = new QWidget;
    auto* column = bareColumn(body, 14);
    m_search = new SearchField({.hint = QStringLiteral("Search supplier name, code, phone or GST..."),
                                   .onChanged = params.onSearch,
                                   .name = QStringLiteral("suppliersSearch")},
        body);

    m_add = new BusyButton(QStringLiteral("Add Supplier"), true, body);
    m_add->setIcon(appIcon(AppIcon::add));
    m_add->setObjectName(QStringLiteral("suppliersAdd"));
    // The callback may be left empty, and calling an empty std::function throws, so a click then
    // does nothing.
    connect(m_add, &QPushButton::clicked, this, [onAdd = params.onAdd] {
        if (onAdd) {
            onAdd();
        }
    });

    // Stays empty until arrange() at the end of the constructor places the two widgets, which have
    // the body as parent until then.
    m_searchRow = new QGridLayout;
    m_searchRow->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_searchRow);

    m_table = new SupplierTable(params.onSelect, body);
    column->addWidget(m_table, 1);

    auto* footer = new QWidget(body);
    footer->setObjectName(QStringLiteral("suppliersFooter"));
    auto* footerLine = bareRow(footer);
    m_footer = new QLabel(supplierspage::footerText(0, 0), footer);
    m_footer->setObjectName(QStringLiteral("suppliersFooterText"));
    AppTextStyles::muted().withSize(13).applyTo(m_footer);
    // One page of at most 100 rows: the strip only says there is more.
    m_pager = new Pager(0, 1, {}, footer);
    m_pager->setObjectName(QStringLiteral("suppliersPager"));
    // Hidden until setContent() knows the counts, in step with the footer, which starts with zero
    // rows of zero.
    m_pager->hide();
    footerLine->addWidget(m_footer, 1);
    footerLine->addWidget(m_pager);
    column->addWidget(footer);

    setChild(body);
    arrange();
}

// The total may be larger than the list: 100 suppliers of 250 pass 100 and 250 to both the footer
// text and the pager rule, so the two always work from the same pair.
void SupplierListCard::setContent(
    const QList<Supplier>& suppliers, qint64 total, const std::optional<QString>& selectedId, const QString& emptyText)
{
    m_table->setMessage(emptyText);
    m_table->setSuppliers(suppliers, selectedId);
    m_footer->setText(supplierspage::footerText(suppliers.size(), total));
    m_pager->setVisible(supplierspage::showsPager(suppliers.size(), total));
}

void SupplierListCard::resizeEvent(QResizeEvent* event)
{
    AppCard::resizeEvent(event);
    // Runs after the base class has handled the resize, as the decision depends on the card's
    // content width.
    arrange();
}

void SupplierListCard::arrange()
{
    // A width exactly at the limit still counts as one line.
    const bool oneLine = contentWidth() >= supplierspage::searchOneLineFrom;
    // Skips the work while the layout would not change. m_arranged is needed for the first call:
    // m_oneLine starts as false, so a narrow card would otherwise match at once and return with
    // neither widget placed.
    if (m_arranged && oneLine == m_oneLine) {
        return;
    }
    m_arranged = true;
    m_oneLine = oneLine;
    // Both widgets leave the grid before being placed again, so that no old cell keeps hold of
    // them. On the first pass they are not in it yet and this does nothing.
    m_searchRow->removeWidget(m_search);
    m_searchRow->removeWidget(m_add);
    m_searchRow->setColumnStretch(0, 0);
    m_searchRow->setColumnStretch(1, 0);
    m_searchRow->setHorizontalSpacing(12);
    m_searchRow->setVerticalSpacing(10);
    if (oneLine) {
        m_searchRow->addWidget(m_search, 0, 0);
        m_searchRow->addWidget(m_add, 0, 1);
        m_searchRow->setColumnStretch(0, 1);
    } else {
        m_searchRow->addWidget(m_search, 0, 0);
        // Row 1 of the same column puts the button below the search field, and column 1 stays
        // empty.
        m_searchRow->addWidget(m_add, 1, 0);
        m_searchRow->setColumnStretch(0, 1);
    }
}

} // namespace pos
