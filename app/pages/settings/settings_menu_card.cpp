/*
 * Builds one button for each settings section, as rows in a card or as chips that wrap, and paints
 * the chosen one in the brand colour. A click only calls the owner's callback; the highlight moves
 * when the owner answers with setSelected. The buttons are kept in the order of
 * allSettingsSections(), and both entry() and restyle() match a button to its section by that
 * index. Selection and brand changes end in restyle(), which repaints every entry.
 */
#include "pages/settings/settings_menu_card.h"

#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/brand_x.h"
#include "theme/text_style.h"
#include "widgets/cards/app_card.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/elided_label.h"
#include "widgets/controls/flow_layout.h"
#include "widgets/settings/settings_section_icon.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace pos {

namespace {

// One entry: icon, label and (in the card) a chevron; painted by its owner.
class SettingsMenuEntry final : public QAbstractButton {
    Q_OBJECT
public:
    // Sets up the parts and sizes only. The icon, chevron and colours are missing until the first
    // paintAs.
    SettingsMenuEntry(SettingsSection section, bool compact, QWidget* parent) :
        QAbstractButton(parent), m_section(section), m_compact(compact)
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        // paintEvent does not draw this text; the label below shows it. It still serves as the
        // button's name for accessibility tools.
        setText(label(section));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(compact ? 12 : 14, 0, compact ? 14 : 10, 0);
        row->setSpacing(10);
        m_icon = new QLabel(this);
        row->addWidget(m_icon);
        // A chip is as wide as its label; a card row cuts it with an ellipsis.
        m_text = compact ? new QLabel(label(section), this) : new ElidedLabel(label(section), this);
        m_text->setObjectName(QStringLiteral("settingsMenuLabel"));
        row->addWidget(m_text, compact ? 0 : 1);
        if (!compact) {
            m_chevron = new QLabel(this);
            row->addWidget(m_chevron);
        }
        setFixedHeight(compact ? 40 : 48);
        // Maximum keeps a chip from growing past its hint, while Expanding lets a row fill the
        // card's width.
        setSizePolicy(compact ? QSizePolicy::Maximum : QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    // Colours the child labels at once and keeps the state that paintEvent needs for the
    // background.
    void paintAs(bool selected, const QColor& brand)
    {
        m_selected = selected;
        m_brand = brand;
        QColor ink = AppColors::text();
        // A selected chip is filled with the brand, so its ink is the card colour; a selected row
        // has only a faint tint behind it, so its ink is the brand itself.
        if (selected) {
            ink = m_compact ? AppColors::card() : brand;
        }
        m_icon->setPixmap(tinted(appIcon(sectionIcon(m_section)), ink, 20));
        TextStyle style = AppTextStyles::body().withSize(14).withColor(ink);
        style.weight = selected ? 600 : 400;
        style.applyTo(m_text);
        // Chips have no chevron.
        if (m_chevron) {
            m_chevron->setPixmap(tinted(appIcon(AppIcon::chevronRight), selected ? brand : AppColors::secondaryText(), 18));
        }
        update();
    }

    // The width comes from the labels inside, and the height is the fixed 40 or 48 set in the
    // constructor.
    QSize sizeHint() const override
    {
        const QSize inner = layout()->sizeHint();
        return {inner.width(), height()};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Half a pixel in on each side, so that a one-pixel outline falls on whole pixels and is
        // not cut at the edge.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        // A chip has a box in both states, but a row gets one only when selected and otherwise
        // shows the card behind it.
        if (m_compact) {
            p.setPen(m_selected ? QPen(m_brand) : QPen(AppColors::border()));
            p.setBrush(m_selected ? m_brand : AppColors::card());
            p.drawRoundedRect(box, 10, 10);
        } else if (m_selected) {
            p.setPen(Qt::NoPen);
            p.setBrush(AppColors::withAlpha(m_brand, 0.08));
            p.drawRoundedRect(box, 10, 10);
        }
        // Drawn last, so it lies over the fill. It sits one pixel further in, hence radius 9
        // inside the box's 10.
        if (hasFocus()) {
            p.setPen(QPen(m_brand, 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(box.adjusted(1, 1, -1, -1), 9, 9);
        }
    }

private:
    SettingsSection m_section;
    bool m_compact;
    bool m_selected = false;
    QColor m_brand;
    QLabel* m_icon = nullptr;
    QLabel* m_text = nullptr;
    QLabel* m_chevron = nullptr;
};

} // namespace

SettingsMenuCard::SettingsMenuCard(
    SettingsSection selected, std::function<void(SettingsSection)> onSelected, bool compact, QWidget* parent) :
    QWidget(parent), m_selected(selected), m_onSelected(std::move(onSelected)), m_compact(compact)
{
    setObjectName(QStringLiteral("settingsMenu"));
    auto* outer = bareColumn(this);
    QWidget* holder = new QWidget;
    QLayout* entries = nullptr;
    if (compact) {
        auto* flow = new FlowLayout(8, 8, holder);
        flow->setContentsMargins(0, 0, 0, 0);
        entries = flow;
        outer->addWidget(holder);
    } else {
        auto* column = bareColumn(holder, 4);
        entries = column;
        auto* card = new AppCard(holder, {10, 10, 10, 10});
        outer->addWidget(card);
    }
    // The index names the entry and is also its place in m_entries, so entries must be added in
    // section order with none left out.
    int index = 0;
    for (SettingsSection section : allSettingsSections()) {
        auto* entry = new SettingsMenuEntry(section, compact, holder);
        entry->setObjectName(QStringLiteral("settingsMenu_%1").arg(index++));
        connect(entry, &QAbstractButton::clicked, this, [this, section] {
            // The callback may be empty; a click then does nothing.
            if (m_onSelected) {
                m_onSelected(section);
            }
        });
        entries->addWidget(entry);
        m_entries.append(entry);
    }
    // Only the card's column matches this cast. The stretch takes up spare height, so the rows
    // stay together at the top.
    if (auto* column = qobject_cast<QVBoxLayout*>(entries)) {
        column->addStretch(1);
    }
    // Comes after the loop because restyle() walks m_entries. The brand passed in is not used, as
    // restyle() looks it up itself.
    followBrand(this, [this](const BrandColors&) { restyle(); });
    restyle();
}

void SettingsMenuCard::setSelected(SettingsSection section)
{
    m_selected = section;
    restyle();
}

QAbstractButton* SettingsMenuCard::entry(SettingsSection section) const
{
    const qsizetype at = allSettingsSections().indexOf(section);
    // indexOf gives -1 for a section that is not listed, and the result is then null.
    return at >= 0 && at < m_entries.size() ? m_entries.at(at) : nullptr;
}

void SettingsMenuCard::restyle()
{
    const QColor brand = BrandX::brand(this).primary;
    const QList<SettingsSection> sections = allSettingsSections();
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        // The cast holds because the constructor puts nothing but SettingsMenuEntry objects in the
        // list.
        static_cast<SettingsMenuEntry*>(m_entries.at(i))->paintAs(sections.at(i) == m_selected, brand);
    }
}

} // namespace pos

#include "settings_menu_card.moc"
