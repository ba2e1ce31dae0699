/*
 * Builds the whole card once, in its constructor, from a copy of the supplier: small free
 * functions each return a finished widget, and the constructor stacks them in one column inside a
 * scroll area. There is no update path, so other data needs a new card. The widgets are made
 * without a parent and get their owner when they are put into a layout whose widget is, in the
 * end, handed to the card. Text comes from the supplier's fields, and the one action that leaves
 * the card is the edit callback.
 */
#include "pages/purchases/supplier_detail_card.h"

#include "models/tone.h"
#include "theme/app_icons.h"
#include "theme/brand_x.h"
#include "theme/text_style.h"
#include "utils/fmt.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/busy_button.h"
#include "widgets/controls/initials_avatar.h"
#include "widgets/controls/tinted_frame.h"
#include "widgets/controls/tinted_pill.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace pos {

namespace {

// Plain text is forced because QLabel otherwise guesses the format: a supplier named "<b>A</b>"
// would show as a bold A instead of as typed. The object name is set only when one is given, so
// unnamed labels keep Qt's empty name.
QLabel* supplierText(const QString& text, const TextStyle& style, const QString& name = {})
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    if (!name.isEmpty()) {
        label->setObjectName(name);
    }
    style.applyTo(label);
    return label;
}

TintedPill* supplierStatusPill(bool active)
{
    auto* pill = new TintedPill(
        active ? QStringLiteral("Active") : QStringLiteral("Inactive"), active ? AppColors::positive() : AppColors::negative());
    pill->setObjectName(QStringLiteral("supplierStatusPill"));
    return pill;
}

QWidget* supplierHeader(const Supplier& s)
{
    auto* row = new QWidget;
    auto* line = bareRow(row, 14);
    line->addWidget(new InitialsAvatar(s.initials(), 64, false));
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    auto* name = supplierText(s.name, AppTextStyles::bodyStrong().withSize(20), QStringLiteral("supplierDetailName"));
    // An explicit minimum replaces the one QLabel works out from its text. A long name can then be
    // squeezed down to 40 pixels and clipped; without this it would widen the whole card, as the
    // scroll area asks for the content's minimum width.
    name->setMinimumWidth(40);
    names->addWidget(name);
    names->addWidget(supplierText(s.code, AppTextStyles::muted().withSize(13)));
    // The names take all spare width, which pushes the status pill to the right edge at its own
    // size.
    line->addLayout(names, 1);
    line->addWidget(supplierStatusPill(s.active), 0, Qt::AlignTop);
    return row;
}

// The three tab labels carry no action: only the overview exists.
QWidget* supplierTabs(QWidget* card)
{
    auto* row = new QWidget;
    auto* line = bareRow(row, 0);
    for (const QString& tab : {QStringLiteral("Overview"), QStringLiteral("Ledger"), QStringLiteral("Purchase History")}) {
        auto* label = new QLabel(tab);
        label->setAlignment(Qt::AlignCenter);
        label->setMinimumHeight(36);
        if (tab == QLatin1String("Overview")) {
            // The style is built inside the callback because the primary colour arrives as its
            // argument; a style made outside could not use it.
            followBrand(label, [label](const BrandColors& b) {
                TextStyle style = AppTextStyles::bodyStrong().withSize(14).withColor(b.primary);
                style.applyTo(label);
                // The underline comes after applyTo because it is added to the font the label has
                // by then. The other order would let the style replace the underlined font.
                QFont f = label->font();
                f.setUnderline(true);
                label->setFont(f);
            });
        } else {
            AppTextStyles::muted().withSize(14).applyTo(label);
        }
        line->addWidget(label, 1);
    }
    Q_UNUSED(card);
    return row;
}

// One icon with its text. The text wraps, so a long address grows downwards, and the icon is
// aligned to the top so that it stays beside the first line instead of drifting to the middle.
QWidget* supplierInfoRow(AppIcon icon, const QString& text)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 2, 0, 2);
    line->setSpacing(10);
    auto* mark = new QLabel;
    mark->setPixmap(tinted(appIcon(icon), AppColors::secondaryText(), 18));
    line->addWidget(mark, 0, Qt::AlignTop);
    auto* value = supplierText(text, AppTextStyles::body().withSize(14));
    value->setWordWrap(true);
    line->addWidget(value, 1);
    return row;
}

// One tone drives the frame, the icon and the figure, so the three cannot disagree in colour. The
// value is ready-made text, which lets the same tile show an amount or a date.
QWidget* supplierBalanceTile(AppIcon icon, const QString& label, const QString& value, Tone tone, const QString& name)
{
    auto* tile = new TintedFrame(tone);
    const QColor ink = QColor(QRgb(toneRgb(tone).value()));
    tile->setObjectName(name);
    auto* line = new QHBoxLayout(tile);
    line->setContentsMargins(12, 12, 12, 12);
    line->setSpacing(10);
    auto* mark = new QLabel;
    mark->setPixmap(tinted(appIcon(icon), ink, 22));
    line->addWidget(mark, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(supplierText(label, AppTextStyles::muted().withSize(12)));
    auto* figure = supplierText(value, AppTextStyles::bodyStrong().withSize(18).withColor(ink));
    // The figure's name is derived from the tile's: "supplierOutstandingTile" gives
    // "supplierOutstandingTileValue". Renaming a tile therefore renames its figure too.
    figure->setObjectName(name + QStringLiteral("Value"));
    texts->addWidget(figure);
    line->addLayout(texts, 1);
    return tile;
}

QWidget* supplierSectionTitle(const QString& title, QWidget* aside)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 8, 0, 0);
    line->addWidget(supplierText(title, AppTextStyles::cardTitle().withSize(16)), 1);
    // A null aside leaves the title alone in its row. Otherwise the layout gives the aside its
    // parent, and the title's stretch keeps it at the right.
    if (aside) {
        line->addWidget(aside);
    }
    return row;
}

// A link-styled label with no action behind it.
QLabel* supplierInertLink(const QString& text)
{
    auto* link = new QLabel(text);
    followBrand(link, [link](const BrandColors&) { AppTextStyles::linkOf(link).withSize(13).applyTo(link); });
    return link;
}

// A grid and not a row of layouts, so that headings and cells share the same column widths. Row 0
// holds the headings, and purchases appear in the order of the supplier's list, with no sorting or
// limit here.
QWidget* supplierPurchases(const Supplier& s)
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("supplierRecentPurchases"));
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(0);
    // Shares of the spare width, 13 in all: the invoice number gets 5 of them and the running
    // number 1. Both arrays must have the four entries that the loops below count on.
    const int shares[] = {1, 4, 5, 3};
    const QString heads[] = {QStringLiteral("#"), QStringLiteral("Date"), QStringLiteral("Invoice No"), QStringLiteral("Amount")};
    for (int c = 0; c < 4; ++c) {
        grid->setColumnStretch(c, shares[c]);
        auto* head = supplierText(heads[c], AppTextStyles::label().withSize(12));
        head->setMinimumHeight(32);
        grid->addWidget(head, 0, c, c == 3 ? Qt::AlignRight : Qt::AlignLeft);
    }
    // With no purchases the headings stay and one message spans all four columns of row 1, where
    // the first purchase would have been.
    if (s.recentPurchases.isEmpty()) {
        auto* none = supplierText(
            QStringLiteral("No purchases yet"), AppTextStyles::muted().withSize(13), QStringLiteral("supplierNoPurchases"));
        none->setMinimumHeight(40);
        grid->addWidget(none, 1, 0, 1, 4);
        return box;
    }
    // Serves both as the number shown and as the grid row. It starts at 1 because row 0 is taken
    // by the headings, so the first purchase is "1" in row 1.
    int row = 1;
    for (const SupplierPurchase& p : s.recentPurchases) {
        const QList<QLabel*> cells{supplierText(QString::number(row), AppTextStyles::body().withSize(13)),
            supplierText(p.date, AppTextStyles::body().withSize(13)),
            supplierText(p.receiptNumber, AppTextStyles::body().withSize(13)),
            supplierText(Fmt::rupees(p.total), AppTextStyles::bodyStrong().withSize(13))};
        for (int c = 0; c < 4; ++c) {
            // The list above must hold one label per column in heading order, as the index picks
            // both the cell and its column. The last column is aligned right, like its heading, so
            // the amounts line up.
            cells[c]->setFixedHeight(40);
            grid->addWidget(cells[c], row, c, c == 3 ? Qt::AlignRight : Qt::AlignLeft);
        }
        ++row;
    }
    return box;
}

// Three figures split by two rules. The last one is a plain subtraction: purchases of 1000 and
// payments of 400 give 600, while payments of 1200 give -200. Its colour is fixed and does not
// follow the sign.
QWidget* supplierLedger(const Supplier& s)
{
    auto* box = new TintedFrame(Tone::neutral);
    box->setObjectName(QStringLiteral("supplierLedger"));
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(12, 12, 12, 12);
    line->setSpacing(12);
    // Both helpers add straight to the line, so the order of the calls below is the order from
    // left to right. They capture by reference and must not outlive this function.
    const auto column = [&](const QString& label, double rupees, const QColor& ink, const QString& name) {
        auto* part = new QVBoxLayout;
        part->setSpacing(4);
        part->addWidget(supplierText(label, AppTextStyles::muted().withSize(12)));
        part->addWidget(supplierText(Fmt::rupees(rupees), AppTextStyles::bodyStrong().withSize(15).withColor(ink), name));
        line->addLayout(part, 1);
    };
    const auto divider = [&] {
        auto* rule = new QFrame;
        rule->setFrameShape(QFrame::VLine);
        rule->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::border())));
        line->addWidget(rule);
    };
    column(QStringLiteral("Total Purchases"), s.totalPurchases, AppColors::text(), QStringLiteral("supplierLedgerPurchases"));
    divider();
    column(QStringLiteral("Total Payments"), s.totalPayments, AppColors::positive(), QStringLiteral("supplierLedgerPayments"));
    divider();
    // Worked out from the two totals; the tile above shows the server's figure.
    column(QStringLiteral("Outstanding"), s.totalPurchases - s.totalPayments, AppColors::negative(),
        QStringLiteral("supplierLedgerOutstanding"));
    return box;
}

// Scrolls up and down only, so it asks for the width its content needs:
// beside the list the page then takes that width from the list, whose table
// scrolls sideways, instead of cutting off the card's right edge.
class SupplierDetailScroll : public QScrollArea {
    Q_OBJECT
public:
    // Takes the wider of the body's two minimums and adds room for the vertical bar and the frame.
    // A body needing 400 with a bar of 14 and no frame gives 414. The bar is counted even while
    // hidden, so its appearance does not cut into the content.
    QSize minimumSizeHint() const override
    {
        QSize hint = QScrollArea::minimumSizeHint();
        if (const QWidget* body = widget()) {
            const int content = qMax(body->minimumSizeHint().width(), body->minimumWidth());
            hint.setWidth(qMax(hint.width(), content + verticalScrollBar()->sizeHint().width() + 2 * frameWidth()));
        }
        return hint;
    }

protected:
    // No filter is installed here because QScrollArea::setWidget already installs the scroll area
    // on its widget. The event must still go on to the base class, which does its own work with
    // it.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The content's needs changed (fonts polished, a row added).
        if (watched == widget() && event->type() == QEvent::LayoutRequest) {
            // Makes the layout around the scroll area ask for minimumSizeHint again. Without it, a
            // width worked out before the content changed would stay in use.
            updateGeometry();
        }
        return QScrollArea::eventFilter(watched, event);
    }
};

} // namespace

SupplierDetailCard::SupplierDetailCard(const Supplier& supplier, std::function<void()> onEdit, QWidget* parent) :
    AppCard(nullptr, {0, 0, 0, 0}, AppColors::card(), AppColors::border(), parent), m_supplier(supplier)
{
    setObjectName(QStringLiteral("supplierDetailCard"));
    // Refers to the card's own copy, not to the argument, which may be gone once the constructor
    // returns.
    const Supplier& s = m_supplier;
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    column->addWidget(supplierHeader(s));
    column->addWidget(supplierTabs(this));

    auto* edit = m_edit = new BusyButton(QStringLiteral("Edit"), false);
    edit->setIcon(appIcon(AppIcon::pencil));
    edit->setObjectName(QStringLiteral("supplierEdit"));
    // The callback is moved into the connection and lives as long as it does. The check is needed
    // because calling an empty std::function throws.
    connect(edit, &QPushButton::clicked, this, [onEdit = std::move(onEdit)] {
        if (onEdit) {
            onEdit();
        }
    });
    column->addWidget(supplierSectionTitle(QStringLiteral("Contact Details"), edit));
    column->addWidget(supplierInfoRow(AppIcon::person, s.name));
    column->addWidget(supplierInfoRow(AppIcon::phone, s.phone));
    // Email, address, GSTIN and terms get a row only when filled in, so no icon stands beside an
    // empty text. Name and phone always have their row, even when empty.
    if (!s.email.isEmpty()) {
        column->addWidget(supplierInfoRow(AppIcon::mail, s.email));
    }
    if (!s.address.isEmpty()) {
        column->addWidget(supplierInfoRow(AppIcon::mapPin, s.address));
    }
    if (!s.gstin.isEmpty()) {
        column->addWidget(supplierInfoRow(AppIcon::document, QStringLiteral("GSTIN: ") + s.gstin));
    }
    if (!s.terms.isEmpty()) {
        auto* terms = supplierInfoRow(AppIcon::gear, QStringLiteral("Payment Terms: ") + s.terms);
        terms->setObjectName(QStringLiteral("supplierTerms"));
        column->addWidget(terms);
    }

    auto* tiles = new QHBoxLayout;
    tiles->setSpacing(12);
    tiles->addWidget(supplierBalanceTile(AppIcon::wallet, QStringLiteral("Outstanding Balance"), Fmt::rupees(s.outstanding),
                         Tone::danger, QStringLiteral("supplierOutstandingTile")),
        1);
    tiles->addWidget(supplierBalanceTile(AppIcon::calendar, QStringLiteral("Last Supply Date"), s.lastSupply, Tone::neutral,
                         QStringLiteral("supplierLastSupplyTile")),
        1);
    column->addLayout(tiles);

    column->addWidget(supplierSectionTitle(QStringLiteral("Recent Purchases"), supplierInertLink(QStringLiteral("View All"))));
    column->addWidget(supplierPurchases(s));
    column->addWidget(supplierSectionTitle(QStringLiteral("Ledger Summary"), supplierInertLink(QStringLiteral("View Ledger"))));
    column->addWidget(supplierLedger(s));
    // Takes up leftover height at the bottom. Without it a card taller than its content would
    // spread the sections apart.
    column->addStretch(1);

    auto* scroll = new SupplierDetailScroll;
    scroll->setObjectName(QStringLiteral("supplierDetailScroll"));
    // Lets the body follow the width of the viewport, which is what makes the wrapped contact
    // texts reflow. With the horizontal bar off, nothing else would bring a too wide body into
    // view.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    body->setAutoFillBackground(false);
    // Ownership of the body passes to the scroll area. Qt requires the body's layout to be in
    // place before this call, so the sections are added first.
    scroll->setWidget(body);
    scroll->viewport()->setAutoFillBackground(false);
    setChild(scroll);
}

} // namespace pos

#include "supplier_detail_card.moc"
