/*
 * Builds the scrolling detail of one purchase order from a Purchase value, top to bottom in a
 * single constructor pass. Small local helpers make the parts: label-and-value rows, painted state
 * pills, the items grid and the delivery box, and the constructor stacks them in one column.
 * Nothing here updates a part later, so a changed order needs a new card. Widgets are made without
 * a parent and gain one when a layout or the scroll area takes them. The actions panel comes ready
 * made from the caller and goes in at the foot.
 */
#include "pages/purchases/purchase_detail_card.h"

#include "pages/purchases/purchase_actions.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/brand_x.h"
#include "theme/text_style.h"
#include "theme/tone_colors.h"
#include "utils/fmt.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/elided_label.h"
#include "widgets/controls/fit_label.h"
#include "widgets/controls/tinted_pill.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace pos {

namespace {

// QColor's QRgb constructor ignores the alpha byte, so the result is opaque even if that byte is
// 0.
QColor detailInk(Rgb rgb) { return QColor(QRgb(rgb.value())); }

// A state after a small dot of its colour, on a 12 % tint of it.
class DotPill : public QWidget {
    Q_OBJECT
public:
    // The width is 10 before the dot, 6 for the dot, 6 after it, the text, and 12 at the end. A
    // text 60 pixels wide gives a pill of 94. paintEvent() uses the same offsets as plain numbers,
    // so change both together.
    DotPill(const QString& text, const QColor& color) : m_text(text), m_color(color)
    {
        setObjectName(QStringLiteral("purchaseDotPill"));
        // The text is painted and no child label holds it, so this property is how other code can
        // read it from the widget.
        setProperty("text", text);
        m_font = TextStyle{AppColors::text(), 12, 500}.font(font());
        const QFontMetrics fm(m_font);
        setFixedSize(fm.horizontalAdvance(text) + 10 + 6 + 6 + 12, 24);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Without this the shapes would get an outline in the default pen. It also means that a
        // pen must be set again before the text, or no text would appear.
        p.setPen(Qt::NoPen);
        p.setBrush(AppColors::withAlpha(m_color, 0.12));
        p.drawRoundedRect(QRectF(rect()), 12, 12);
        p.setBrush(m_color);
        // The centre at 13 with radius 3 covers x 10 to 16, which leaves the 6-pixel gap before
        // the text at 22.
        p.drawEllipse(QPointF(10 + 3, height() / 2.0), 3, 3);
        p.setFont(m_font);
        p.setPen(m_color);
        // The text box and the elide limit are both the width less 28. In the 94-pixel example
        // that is 66 for a text of 60, so the text is cut only if the painted font runs wider than
        // the one measured.
        p.drawText(QRect(22, 0, width() - 22 - 6, height()), Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(m_font).elidedText(m_text, Qt::ElideRight, width() - 28));
    }

private:
    QString m_text;
    QColor m_color;
    QFont m_font;
};

// Made without a parent: the layout it is added to hands it to the widget that layout sits on.
QFrame* detailDivider()
{
    auto* line = new QFrame;
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(AppColors::css(AppColors::border())));
    return line;
}

// A label and its value, 4 to 6.
QWidget* factRow(const QString& label, QWidget* value)
{
    auto* row = new QWidget;
    auto* line = bareRow(row, 8);
    auto* name = new QLabel(label);
    AppTextStyles::muted().withSize(13).applyTo(name);
    line->addWidget(name, 4);
    // The inner row ends in a stretch, so the value sits at the left of its six tenths and the
    // spare width falls to its right. Without it a fixed-size pill would not line up with the
    // texts above and below.
    auto* holder = new QHBoxLayout;
    holder->setContentsMargins(0, 0, 0, 0);
    holder->addWidget(value, 0, Qt::AlignLeft | Qt::AlignVCenter);
    holder->addStretch(1);
    line->addLayout(holder, 6);
    return row;
}

// The label wraps, so a long supplier name makes its row taller. The caller may restyle the
// returned label, as the expected date does.
QLabel* factText(const QString& text)
{
    auto* label = new QLabel(text);
    // Shows the value character for character. QLabel's default guesses the format and would
    // render text that looks like markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    AppTextStyles::body().withSize(14).applyTo(label);
    return label;
}

// Lays head and items in one grid so that their columns line up. Row 0 is the head and items start
// at row 1. A background frame goes into a row before its cells: widgets added later to the same
// parent lie on top, so the reverse order would hide the texts behind the frame.
QWidget* itemsTable(const Purchase& purchase, const QColor& brand)
{
    auto* table = new QWidget;
    table->setObjectName(QStringLiteral("purchaseItems"));
    auto* grid = new QGridLayout(table);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(0);
    // The numbers are stretch factors and add up to 16. At 640 pixels the columns get 40, 240, 80,
    // 120 and 160, as long as no cell needs more than its share.
    const std::array<std::pair<const char*, int>, 5> columns{{{"#", 1}, {"Product", 6}, {"Qty", 2}, {"Rate", 3}, {"Amount", 4}}};
    auto* band = new QFrame;
    band->setFixedHeight(38);
    band->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 6px;").arg(AppColors::css(AppColors::withAlpha(brand, 0.06))));
    grid->addWidget(band, 0, 0, 1, 5);
    for (int c = 0; c < 5; ++c) {
        auto* head = new QLabel(QString::fromLatin1(columns[c].first));
        AppTextStyles::label().withSize(12).applyTo(head);
        // From the third column on the cells hold figures, so these heads are right-aligned like
        // the numbers below them.
        head->setAlignment((c >= 2 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        head->setContentsMargins(8, 0, 8, 0);
        grid->addWidget(head, 0, c);
        grid->setColumnStretch(c, columns[c].second);
    }
    // An order without items keeps the head and gets one message across the five columns in row 1,
    // where the first item would have stood.
    if (purchase.items.isEmpty()) {
        auto* none = new QLabel(QStringLiteral("No item detail yet"));
        none->setObjectName(QStringLiteral("purchaseNoItems"));
        none->setAlignment(Qt::AlignCenter);
        none->setFixedHeight(56);
        AppTextStyles::muted().withSize(13).applyTo(none);
        grid->addWidget(none, 1, 0, 1, 5);
        return table;
    }
    // Serves both as the grid row and as the position printed in the first column. It starts at 1
    // because the head has row 0, so the first item reads 1.
    int row = 1;
    for (const PurchaseItem& item : purchase.items) {
        auto* rule = new QFrame;
        rule->setObjectName(QStringLiteral("purchaseItemRow"));
        rule->setFixedHeight(56);
        // The object name in the selector keeps the border to this frame, and only its lower edge
        // is drawn, as the line between items.
        rule->setStyleSheet(QStringLiteral("QFrame#purchaseItemRow { border: none; border-bottom: 1px solid %1; }")
                                .arg(AppColors::css(AppColors::border())));
        grid->addWidget(rule, row, 0, 1, 5);
        const auto cell = [&](QWidget* w, int c) {
            w->setContentsMargins(8, 0, 8, 0);
            grid->addWidget(w, row, c);
        };
        auto* position = new QLabel(QString::number(row));
        AppTextStyles::body().withSize(13).applyTo(position);
        cell(position, 0);
        auto* product = new QWidget;
        auto* texts = new QVBoxLayout(product);
        texts->setContentsMargins(8, 0, 8, 0);
        texts->setSpacing(2);
        // A long name wraps rather than be cut beside a narrow list.
        auto* name = new QLabel(item.name);
        name->setWordWrap(true);
        AppTextStyles::bodyStrong().withSize(13).applyTo(name);
        auto* sku = new QLabel(QStringLiteral("SKU: ") + item.sku);
        sku->setWordWrap(true);
        AppTextStyles::muted().withSize(12).applyTo(sku);
        texts->addWidget(name);
        texts->addWidget(sku);
        // Does not go through cell(): this widget's layout already has side margins of 8, and the
        // widget's own margins would add to them and push the text in by 16.
        grid->addWidget(product, row, 1);
        const auto number = [](const QString& text, bool strong) {
            auto* label = new QLabel(text);
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            (strong ? AppTextStyles::bodyStrong() : AppTextStyles::body()).withSize(13).applyTo(label);
            return label;
        };
        cell(number(QString::number(item.quantity), false), 2);
        cell(number(Fmt::rupees(item.unitCost()), false), 3);
        // The amount is held in hundredths of a rupee and the formatter takes rupees, so 12345
        // goes in as 123.45. The unit cost above is passed on undivided.
        cell(number(Fmt::rupees(double(item.amountMinor()) / 100.0), true), 4);
        ++row;
    }
    return table;
}

// The caller makes this box only when the order has an expected date, so the date label is not
// checked here.
QWidget* deliveryBox(const Purchase& purchase, const QColor& brand)
{
    auto* box = new QFrame;
    box->setObjectName(QStringLiteral("purchaseDelivery"));
    box->setStyleSheet(
        QStringLiteral("QFrame#purchaseDelivery { background: %1; border: 1px solid %2; border-radius: 10px; }")
            .arg(AppColors::css(AppColors::withAlpha(brand, 0.06)), AppColors::css(AppColors::withAlpha(brand, 0.15))));
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(14, 12, 14, 12);
    line->setSpacing(12);
    auto* icon = new QLabel;
    icon->setPixmap(tinted(appIcon(AppIcon::calendar), brand, 24));
    line->addWidget(icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* caption = new QLabel(QStringLiteral("Expected Delivery"));
    AppTextStyles::muted().withSize(12).applyTo(caption);
    auto* date = new QLabel(purchase.expectedDate);
    AppTextStyles::bodyStrong().withSize(16).withColor(brand).applyTo(date);
    texts->addWidget(caption);
    texts->addWidget(date);
    line->addLayout(texts, 1);
    // Tests whether there is a number, not how large it is: a count of 0 still gets its pill, and
    // only a missing one leaves it out.
    if (purchase.daysRemaining) {
        auto* days = new TintedPill(QString::number(*purchase.daysRemaining) + QStringLiteral(" days remaining"), brand);
        days->setObjectName(QStringLiteral("purchaseDaysRemaining"));
        line->addWidget(days, 0, Qt::AlignVCenter);
    }
    return box;
}

} // namespace

// The base card starts with no child and no padding, so that the scroll area reaches its edges and
// the margin of 18 scrolls with the content. The child is set at the very end, once the column is
// complete.
PurchaseDetailCard::PurchaseDetailCard(const Purchase& purchase, PurchaseActions* actions, QWidget* parent) :
    AppCard(nullptr, {0, 0, 0, 0}, AppColors::card(), AppColors::border(), parent), m_id(purchase.id)
{
    setObjectName(QStringLiteral("purchaseDetailCard"));
    setProperty("purchaseId", purchase.id);
    const QColor brand = BrandX::brand(this).primary;

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("purchaseDetailScroll"));
    // The body follows the width of the viewport. With the horizontal bar off, long texts have to
    // wrap or shrink to fit, because there is no sideways scrolling to reach them.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("purchaseDetailBody"));
    body->setStyleSheet(QStringLiteral("QWidget#purchaseDetailBody { background: transparent; }"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(12);

    auto* title = new QLabel(QStringLiteral("Purchase Details"));
    AppTextStyles::cardTitle().applyTo(title);
    column->addWidget(title);

    auto* numberRow = new QHBoxLayout;
    auto* numberTexts = new QVBoxLayout;
    numberTexts->setSpacing(2);
    auto* numberCaption = new QLabel(QStringLiteral("PO Number"));
    AppTextStyles::muted().withSize(12).applyTo(numberCaption);
    auto* number = new FitLabel(purchase.poNumber);
    number->setObjectName(QStringLiteral("purchaseDetailNumber"));
    AppTextStyles::bodyStrong().withSize(22).applyTo(number);
    numberTexts->addWidget(numberCaption);
    numberTexts->addWidget(number);
    numberRow->addLayout(numberTexts, 1);
    auto* stock = new TintedPill(label(purchase.stock), detailInk(color(purchase.stock)));
    stock->setObjectName(QStringLiteral("purchaseDetailStock"));
    numberRow->addWidget(stock, 0, Qt::AlignVCenter);
    column->addLayout(numberRow);

    column->addWidget(factRow(QStringLiteral("Supplier"), factText(purchase.supplierName)));
    column->addWidget(factRow(QStringLiteral("Order Date"), factText(purchase.orderDate)));
    // An order without an expected date loses this row and also the delivery box further down.
    // Both test the same field, so keep the two conditions alike.
    if (!purchase.expectedDate.isEmpty()) {
        auto* expected = factText(purchase.expectedDate);
        expected->setObjectName(QStringLiteral("purchaseExpected"));
        AppTextStyles::bodyStrong().withSize(14).withColor(brand).applyTo(expected);
        column->addWidget(factRow(QStringLiteral("Expected Delivery"), expected));
    }
    // The wording comes from grnLabel() but the colour from the stock state, so this pill matches
    // the one beside the PO number.
    column->addWidget(factRow(QStringLiteral("GRN Status"), new DotPill(purchase.grnLabel(), detailInk(color(purchase.stock)))));
    column->addWidget(factRow(QStringLiteral("Invoice Status"),
        purchase.invoiced ? new DotPill(QStringLiteral("Invoiced"), toneColor(Tone::success, BrandX::brand(this)))
                          : new DotPill(QStringLiteral("Not Invoiced"), toneColor(Tone::warning, BrandX::brand(this)))));
    column->addWidget(
        factRow(QStringLiteral("Payment Status"), new DotPill(label(purchase.payment), detailInk(color(purchase.payment)))));

    column->addWidget(detailDivider());
    auto* itemsHeading = new QLabel(QStringLiteral("Items (%1)").arg(purchase.items.size()));
    itemsHeading->setObjectName(QStringLiteral("purchaseItemsHeading"));
    AppTextStyles::bodyStrong().withSize(15).applyTo(itemsHeading);
    column->addWidget(itemsHeading);
    column->addWidget(itemsTable(purchase, brand));
    if (!purchase.expectedDate.isEmpty()) {
        column->addWidget(deliveryBox(purchase, brand));
    }
    column->addWidget(detailDivider());
    // Adding the panel to the layout makes it a child of the body, so it is destroyed with the
    // card. With null the card simply ends at the divider.
    if (actions) {
        column->addWidget(actions);
    }
    // Takes up the spare height when the order is shorter than the card, so that the rows stay
    // together at the top.
    column->addStretch(1);
    // The body must have its layout before this call, or the scroll area would not show it. The
    // scroll area owns the body from here on.
    scroll->setWidget(body);
    setChild(scroll);
}

} // namespace pos

#include "purchase_detail_card.moc"
