/*
 * Shows a row of chips of which at most one is checked, and leaves the choice to the owner. A
 * click passes the chip's value to the callback and changes nothing on screen; the checked chip
 * moves only when setSelected is called. Chips and options are kept in two lists with the same
 * order, so an index found in one is used in the other.
 */
#include "widgets/list/filter_chips.h"

#include "theme/app_colors.h"
#include "theme/brand_x.h"
#include "theme/text_style.h"
#include "widgets/controls/flow_layout.h"

#include <QAbstractButton>
#include <QPainter>

namespace pos {

namespace {

// A rounded chip: the brand tint with a primary outline when selected,
// white with the neutral border otherwise.
class Chip final : public QAbstractButton {
    Q_OBJECT
public:
    Chip(const QString& label, QWidget* parent = nullptr) : QAbstractButton(parent)
    {
        setText(label);
        setCheckable(true);
        // Exclusivity comes from setSelected instead. An auto-exclusive group refuses to uncheck
        // its checked button, so "no chip selected" could not be shown.
        setAutoExclusive(false);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setFont(AppTextStyles::body().withSize(13).font(font()));
        setObjectName(QStringLiteral("filterChip"));
        followBrand(this, [this](const BrandColors& b) {
            m_brand = b;
            update();
        });
    }

    QSize sizeHint() const override
    {
        const QFontMetrics fm(font());
        // 14 pixels of room on each side of the label: a text 60 wide gives a chip of 88 by 32.
        return {fm.horizontalAdvance(text()) + 28, 32};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    // A click runs this before it emits clicked, so the empty body keeps the checked flag as it
    // was. setChecked does not pass through here and still works.
    void nextCheckState() override { } // the page decides what is chosen

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool on = isChecked();
        const QColor fill = on ? m_brand.primaryTint : AppColors::card();
        const QColor edge = on || hasFocus() ? m_brand.primary : AppColors::border();
        p.setPen(QPen(edge, 1));
        p.setBrush(isDown() ? AppColors::withAlpha(m_brand.primary, 0.16) : fill);
        // Half a pixel in on each side puts the 1-pixel outline on whole pixels. A chip 32 high
        // leaves 31, so the ends are rounded with a radius of 15.5.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
        QFont f = font();
        f.setWeight(on ? QFont::DemiBold : QFont::Normal);
        p.setFont(f);
        p.setPen(on ? m_brand.primary : AppColors::text());
        p.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    BrandColors m_brand = BrandColors::defaults();
};

} // namespace

int FilterChips::selectedIndex(const QList<Option>& options, const Value& selected)
{
    for (int i = 0; i < options.size(); ++i) {
        if (options[i].value == selected) {
            return i;
        }
    }
    return -1;
}

FilterChips::FilterChips(QList<Option> options, Value selected, std::function<void(const Value&)> onChanged, QWidget* parent) :
    QWidget(parent), m_options(std::move(options)), m_selected(std::move(selected)), m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("filterChips"));
    auto* flow = new FlowLayout(8, 6, this);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const Option& option : m_options) {
        auto* chip = new Chip(option.label, this);
        // The click handler holds its own copy, as the loop's reference ends with the loop.
        const Value value = option.value;
        connect(chip, &QAbstractButton::clicked, this, [this, value] {
            if (m_onChanged) {
                m_onChanged(value);
            }
        });
        flow->addWidget(chip);
        m_chips.append(chip);
    }
    setSelected(m_selected);
}

void FilterChips::setSelected(const Value& value)
{
    // The value is kept even when no option has it; then the index is -1 and every chip is
    // unchecked. The callback is not run, since setChecked emits no clicked.
    m_selected = value;
    const int on = selectedIndex(m_options, value);
    for (int i = 0; i < m_chips.size(); ++i) {
        m_chips[i]->setChecked(i == on);
    }
}

void FilterChips::setLabel(int index, const QString& label)
{
    if (index < 0 || index >= m_chips.size() || m_chips[index]->text() == label) {
        return;
    }
    // Both lists are updated so that they keep agreeing.
    m_options[index].label = label;
    m_chips[index]->setText(label);
    m_chips[index]->updateGeometry();
}

void FilterChips::setLabels(const QStringList& labels)
{
    // The shorter list ends the loop: chips without a new label keep theirs, and surplus labels
    // are ignored.
    for (int i = 0; i < m_chips.size() && i < labels.size(); ++i) {
        setLabel(i, labels.at(i));
    }
}

QAbstractButton* FilterChips::chip(const QString& label) const
{
    // Compares the text shown now, so after setLabel a chip is found by its new label only.
    for (QAbstractButton* c : m_chips) {
        if (c->text() == label) {
            return c;
        }
    }
    return nullptr;
}

} // namespace pos

#include "filter_chips.moc"
