/*
 * Puts a search field, two pickers and the orders table into one card, and moves the toolbar
 * between one line and two as the width changes. Input leaves through the callbacks in Params, and
 * what the card shows comes in through setContent(); the card does no filtering itself. The
 * constructor builds the controls first and then calls arrange(), which alone gives the three
 * toolbar controls their grid cells.
 */
#include "pages/purchases/purchase_list_card.h"

#include "features/purchases/purchase_filter.h"
#include "pages/purchases/purchase_table.h"
#include "pages/purchases/purchases_page_rules.h"
#include "theme/app_icons.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/search_field.h"

#include <QGridLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace pos {

PurchaseListCard::PurchaseListCard(Params params, QWidget* parent) :
    AppCard(nullptr, {16, 16, 16, 16}, AppColors::card(), AppColors::border(), parent)
{
    setObjectName(QStringLiteral("purchaseListCard"));
    auto* body = new QWidget;
    auto* column = bareColumn(body, 14);
    m_search = new SearchField({.hint = QStringLiteral("Search PO number, supplier or invoice..."),
                                   .onChanged = params.onSearch,
                                   .name = QStringLiteral("purchasesSearch")},
        body);

    std::vector<OptionPicker<QString>::Option> periods;
    for (const auto& option : purchasePeriodOptions()) {
        periods.push_back(option);
    }
    // The callback is wrapped because Params may leave it empty, and calling an empty
    // std::function throws. The status picker below does the same.
    m_period = new OptionPicker<QString>(
        periods, QStringLiteral("all"),
        [onPeriod = params.onPeriod](const QString& code) {
            if (onPeriod) {
                onPeriod(code);
            }
        },
        appIcon(AppIcon::calendar), body);
    m_period->setObjectName(QStringLiteral("purchasesPeriod"));

    std::vector<OptionPicker<std::optional<QString>>::Option> stocks;
    for (const auto& option : purchaseStockOptions()) {
        stocks.push_back(option);
    }
    m_stock = new OptionPicker<std::optional<QString>>(
        stocks, std::nullopt,
        [onStock = params.onStock](const std::optional<QString>& code) {
            if (onStock) {
                onStock(code);
            }
        },
        QIcon(), body);
    m_stock->setObjectName(QStringLiteral("purchasesStock"));

    m_toolbar = new QGridLayout;
    m_toolbar->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_toolbar);

    m_table = new PurchaseTable(params.onTap, body);
    column->addWidget(m_table, 1);
    setChild(body);
    arrange();
}

// Sets the pickers from the filter's state, so that they agree with the rows beside them. The
// search field is left alone, so a new read does not disturb what is being typed.
void PurchaseListCard::setContent(const QList<Purchase>& purchases, const std::optional<QString>& shownId, const QString& period,
    const std::optional<QString>& stock, const QString& message)
{
    m_period->setValue(period);
    m_stock->setValue(stock);
    m_table->setMessage(message);
    m_table->setPurchases(purchases, shownId);
}

void PurchaseListCard::resizeEvent(QResizeEvent* event)
{
    AppCard::resizeEvent(event);
    arrange();
}

void PurchaseListCard::arrange()
{
    const bool oneLine = contentWidth() >= purchasespage::toolbarOneLineFrom;
    // The flag is needed for the first call: m_oneLine starts as false, so a narrow card would
    // look already arranged and its toolbar would stay empty.
    if (m_arranged && oneLine == m_oneLine) {
        return;
    }
    m_arranged = true;
    m_oneLine = oneLine;
    for (QWidget* w : {static_cast<QWidget*>(m_search), static_cast<QWidget*>(m_period), static_cast<QWidget*>(m_stock)}) {
        // This only takes the control out of the grid. It stays a child of the body and keeps its
        // text or pick.
        m_toolbar->removeWidget(w);
    }
    // A grid remembers the stretch of columns that have become empty. Going from one line to two,
    // the third column would keep its 2 beside 1 and 1, and take half the width for nothing.
    for (int c = 0; c < 3; ++c) {
        m_toolbar->setColumnStretch(c, 0);
    }
    if (oneLine) {
        m_toolbar->setHorizontalSpacing(12);
        m_toolbar->addWidget(m_search, 0, 0);
        m_toolbar->addWidget(m_period, 0, 1);
        m_toolbar->addWidget(m_stock, 0, 2);
        // At 924 pixels, less two gaps of 12, the 900 left are split 500, 200 and 200, if the
        // controls' own size limits allow it.
        m_toolbar->setColumnStretch(0, 5);
        m_toolbar->setColumnStretch(1, 2);
        m_toolbar->setColumnStretch(2, 2);
    } else {
        m_toolbar->setHorizontalSpacing(10);
        m_toolbar->setVerticalSpacing(10);
        m_toolbar->addWidget(m_search, 0, 0, 1, 2);
        m_toolbar->addWidget(m_period, 1, 0);
        m_toolbar->addWidget(m_stock, 1, 1);
        m_toolbar->setColumnStretch(0, 1);
        m_toolbar->setColumnStretch(1, 1);
    }
}

} // namespace pos
