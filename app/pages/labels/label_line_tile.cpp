/*
 * One row of the label list: product texts, copies controls and a remove button. The constructor
 * builds the widgets once, and present fills them again from a LabelEntry whenever the owner has
 * new data. Clicks and typing only call the owner's Actions; the tile keeps its shown number until
 * present is called with the new one. arrange moves the controls between two layouts as the width
 * changes, and paintEvent draws the selection.
 */
#include "pages/labels/label_line_tile.h"

#include "pages/labels/copies_field.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/brand_x.h"
#include "theme/text_style.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/elided_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace pos {

namespace {

QToolButton* tileIconButton(AppIcon icon, const QString& name, const QString& tip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(appIcon(icon));
    button->setIconSize(QSize(18, 18));
    button->setAutoRaise(true);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setFixedSize(34, 34);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

LabelLineTile::LabelLineTile(const LabelEntry& entry, Actions actions, QWidget* parent) :
    QFrame(parent), m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("labelLine-") + entry.line.key());
    setCursor(Qt::PointingHandCursor);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 8, 10);
    column->setSpacing(6);

    auto* text = new QWidget(this);
    auto* textColumn = bareColumn(text, 2);
    m_name = new ElidedLabel(QString(), text);
    m_name->setObjectName(QStringLiteral("labelLineName"));
    AppTextStyles::bodyStrong().withSize(14).applyTo(m_name);
    m_subtitle = new QLabel(text);
    m_subtitle->setObjectName(QStringLiteral("labelLineSubtitle"));
    m_subtitle->setWordWrap(true);
    AppTextStyles::muted().withSize(12).applyTo(m_subtitle);
    m_source = new QLabel(text);
    m_source->setObjectName(QStringLiteral("labelLineSource"));
    m_note = new QLabel(text);
    m_note->setObjectName(QStringLiteral("labelLineNote"));
    m_note->setWordWrap(true);
    AppTextStyles::body().withSize(12).withColor(AppColors::negative()).applyTo(m_note);
    textColumn->addWidget(m_name);
    textColumn->addWidget(m_subtitle);
    textColumn->addWidget(m_source);
    textColumn->addWidget(m_note);

    m_controls = new QWidget(this);
    auto* controls = bareRow(m_controls, 4);
    m_fewer = tileIconButton(AppIcon::minus, QStringLiteral("labelLineFewer"), QStringLiteral("One fewer"), m_controls);
    m_copiesField = new CopiesField(
        entry.line.key(), entry.line.copies,
        [this](int n) {
            if (m_actions.setCopies)
                m_actions.setCopies(n);
        },
        m_controls);
    m_more = tileIconButton(AppIcon::add, QStringLiteral("labelLineMore"), QStringLiteral("One more"), m_controls);
    controls->addWidget(m_fewer);
    controls->addWidget(m_copiesField);
    controls->addWidget(m_more);
    m_remove = tileIconButton(AppIcon::close, QStringLiteral("labelLineRemove"), QStringLiteral("Remove from list"), this);

    // The handlers read m_copies at the time of the click, so they count from the number last
    // presented. They do no range check of their own: present disables each button at its limit.
    connect(m_fewer, &QToolButton::clicked, this, [this] {
        if (m_actions.setCopies)
            m_actions.setCopies(m_copies - 1);
    });
    connect(m_more, &QToolButton::clicked, this, [this] {
        if (m_actions.setCopies)
            m_actions.setCopies(m_copies + 1);
    });
    connect(m_remove, &QToolButton::clicked, this, [this] {
        if (m_actions.remove)
            m_actions.remove();
    });

    m_top = new QHBoxLayout;
    m_top->setSpacing(8);
    m_top->addWidget(text, 1);
    m_top->addWidget(m_remove, 0, Qt::AlignTop);
    m_second = new QHBoxLayout;
    m_second->setContentsMargins(0, 0, 0, 0);
    m_second->addStretch(1);
    column->addLayout(m_top);
    column->addLayout(m_second);

    // Covers a brand change between two calls of present: the source text takes the new colour,
    // and update() repaints the frame, which reads the brand itself.
    followBrand(this, [this](const BrandColors& b) {
        AppTextStyles::body().withSize(12).withColor(b.primary).applyTo(m_source);
        update();
    });
    // Needs every widget above to exist already. No source name is known yet, so a line with a
    // request reads "From a delivery" until the owner presents it with one.
    present(entry, std::nullopt, false);
    // The controls are in neither layout until this first call. The tile may not have its final
    // width yet; resizeEvent arranges it again.
    arrange();
}

void LabelLineTile::present(const LabelEntry& entry, const std::optional<QString>& source, bool selected)
{
    m_copies = entry.line.copies;
    m_selected = selected;
    m_name->setFullText(entry.product ? entry.product->name : QStringLiteral("Unknown product"));
    m_subtitle->setText(labelpage::lineSubtitle(entry));
    // Only a line that came from a request shows where it is from.
    m_source->setVisible(entry.line.requestId.has_value());
    m_source->setText(QStringLiteral("From ") + source.value_or(QStringLiteral("a delivery")));
    AppTextStyles::body().withSize(12).withColor(BrandX::brand(this).primary).applyTo(m_source);
    const std::optional<QString> note = labelpage::lineNote(entry);
    m_note->setVisible(note.has_value());
    m_note->setText(note.value_or(QString()));
    // Without a product the copies cannot be changed, but the remove button sits outside
    // m_controls and stays usable.
    m_controls->setVisible(entry.product.has_value());
    // At 2 copies one fewer gives 1, the lowest count the buttons can reach; at 1 the button is
    // off.
    m_fewer->setEnabled(m_copies >= 2);
    // The last step allowed goes from kMaxCopies - 1 to kMaxCopies.
    m_more->setEnabled(m_copies <= LabelCartLine::kMaxCopies - 1);
    m_copiesField->setValue(m_copies);
    update();
}

void LabelLineTile::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_actions.select) {
        m_actions.select();
    }
    // Runs after the select callback, so the tile has to outlive that call.
    QFrame::mousePressEvent(event);
}

void LabelLineTile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor brand = BrandX::brand(this).primary;
    p.setPen(QPen(m_selected ? brand : AppColors::border(), m_selected ? 1.5 : 1));
    p.setBrush(m_selected ? AppColors::withAlpha(brand, 0.06) : AppColors::card());
    // The inset of 0.75 is half the 1.5 pen of a selected tile: the stroke is centred on the path
    // and would otherwise be cut off at the widget's edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 10, 10);
}

void LabelLineTile::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    arrange();
}

void LabelLineTile::arrange()
{
    const bool oneRow = width() >= kOneRowFrom;
    // m_arranged lets the first call through whatever m_oneRow holds. After that, only crossing
    // kOneRowFrom moves the controls, not each resize.
    if (m_arranged && oneRow == m_oneRow) {
        return;
    }
    m_arranged = true;
    m_oneRow = oneRow;
    // Taken out of both layouts, since removing a widget from a layout that does not hold it does
    // nothing.
    m_top->removeWidget(m_controls);
    m_second->removeWidget(m_controls);
    if (oneRow) {
        // Index 1 lies between the texts and the remove button.
        m_top->insertWidget(1, m_controls, 0, Qt::AlignVCenter);
    } else {
        // Placed ahead of the stretch, which keeps the controls at the left of the second row.
        m_second->insertWidget(0, m_controls);
    }
}

} // namespace pos
