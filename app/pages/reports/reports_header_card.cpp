/*
 * Builds the header's widgets once and afterwards changes only their text, colours and places in
 * the grid. A press on the date box, a chip or the export button goes out through the callbacks in
 * Params and leaves the card as it was; the owner answers with setRange, which stores the range
 * and repaints the chips. Each resize leads to arrange, which moves the title and the controls
 * only when the one-row answer for the new width differs from the last.
 */
#include "pages/reports/reports_header_card.h"

#include "pages/reports/report_view_rules.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/brand_x.h"
#include "theme/text_style.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/flow_layout.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pos {

// A label's index is its chip number: it goes to onChip, is compared with Params::chip and ends
// the object name, so "30 Days" is chip 2 and reportsChip2. Reordering the list changes what the
// owner receives.
const QStringList& ReportsHeaderCard::chipLabels()
{
    static const QStringList labels{
        QStringLiteral("Today"), QStringLiteral("7 Days"), QStringLiteral("30 Days"), QStringLiteral("This Month")};
    return labels;
}

ReportsHeaderCard::ReportsHeaderCard(Params params, QWidget* parent) :
    AppCard(nullptr, {20, 16, 20, 16}, AppColors::card(), AppColors::border(), parent), m_params(std::move(params))
{
    setObjectName(QStringLiteral("reportsHeaderCard"));
    auto* content = new QWidget;
    m_grid = new QGridLayout(content);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(16);
    m_grid->setVerticalSpacing(12);

    m_title = new QWidget(content);
    auto* titleRow = bareRow(m_title, 12);
    auto* icon = new QLabel(m_title);
    icon->setFixedSize(28, 28);
    followBrand(icon, [icon](const BrandColors& b) { icon->setPixmap(tinted(appIcon(AppIcon::barChart), b.primary, 28)); });
    titleRow->addWidget(icon, 0, Qt::AlignTop);
    auto* words = new QVBoxLayout;
    words->setSpacing(2);
    auto* title = new QLabel(QStringLiteral("Reports & Analytics"), m_title);
    AppTextStyles::figure().withSize(20).applyTo(title);
    words->addWidget(title);
    auto* blurb = new QLabel(QStringLiteral("Track your business performance and gain valuable insights"), m_title);
    blurb->setWordWrap(true);
    // The cap is two line spacings of the label's current font plus 2 pixels: a spacing of 16
    // gives 34.
    blurb->setMaximumHeight(blurb->fontMetrics().lineSpacing() * 2 + 2);
    AppTextStyles::muted().applyTo(blurb);
    words->addWidget(blurb);
    titleRow->addLayout(words, 1);
    // Ignored drops the title's preferred width from the layout, so its column can get narrower
    // than the text and the blurb wraps instead of pushing the controls aside.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    m_controls = new QWidget(content);
    auto* flow = new FlowLayout(10, 10, m_controls);
    m_dateBox = new QPushButton(m_controls);
    m_dateBox->setObjectName(QStringLiteral("reportsDateBox"));
    m_dateBox->setIcon(appIcon(AppIcon::calendar));
    m_dateBox->setCursor(Qt::PointingHandCursor);
    m_dateBox->setMinimumHeight(38);
    m_dateBox->setStyleSheet(QStringLiteral("QPushButton { background: white; border: 1px solid %1; border-radius: 8px; "
                                            "padding: 0 12px; color: %2; }")
                                 .arg(AppColors::css(AppColors::border()), AppColors::css(AppColors::text())));
    connect(m_dateBox, &QPushButton::clicked, this, [this] {
        if (m_params.onPickRange) {
            m_params.onPickRange();
        }
    });
    flow->addWidget(m_dateBox);
    // The chips share one widget, so the flow layout moves them to another line together.
    auto* chips = new QWidget(m_controls);
    chips->setObjectName(QStringLiteral("reportsChips"));
    auto* chipRow = bareRow(chips, 6);
    for (int i = 0; i < chipLabels().size(); ++i) {
        auto* chip = new QPushButton(chipLabels()[i], chips);
        chip->setObjectName(QStringLiteral("reportsChip%1").arg(i));
        chip->setCursor(Qt::PointingHandCursor);
        chip->setMinimumHeight(38);
        connect(chip, &QPushButton::clicked, this, [this, i] {
            if (m_params.onChip) {
                m_params.onChip(i);
            }
        });
        chipRow->addWidget(chip);
        m_chips.append(chip);
    }
    flow->addWidget(chips);
    m_export = new QPushButton(QStringLiteral("Export  ▾"), m_controls);
    m_export->setObjectName(QStringLiteral("reportsExport"));
    m_export->setProperty("role", "primary");
    m_export->setMinimumHeight(38);
    m_export->setCursor(Qt::PointingHandCursor);
    connect(m_export, &QPushButton::clicked, this, [this] {
        if (m_params.onExport) {
            m_params.onExport();
        }
    });
    flow->addWidget(m_export);
    // The brand colours are baked into the pixmap and the style sheets, so all of them are made
    // anew for each brand. The callback touches the export button and the chips, which is why it
    // is set up after both exist.
    followBrand(this, [this](const BrandColors& b) {
        m_export->setIcon(QIcon(tinted(appIcon(AppIcon::download), b.onPrimary, 18)));
        m_export->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 8px; "
                                               "padding: 0 14px; font-weight: 600; } QPushButton:disabled { background: %3; }")
                                    .arg(AppColors::css(b.primary), AppColors::css(b.onPrimary),
                                        AppColors::css(AppColors::withAlpha(b.primary, 0.5))));
        paintChips();
    });
    setChild(content);
    setRange(m_params.rangeText, m_params.chip);
    arrange();
}

// An empty chip lights none. No callback is called from here, so the owner can use it to answer
// onChip without starting a loop.
void ReportsHeaderCard::setRange(const QString& rangeText, std::optional<int> chip)
{
    m_params.rangeText = rangeText;
    m_params.chip = chip;
    m_dateBox->setText(QStringLiteral(" ") + rangeText + QStringLiteral("  ▾"));
    paintChips();
}

void ReportsHeaderCard::paintChips()
{
    const QColor brand = BrandX::brand(this).primary;
    for (int i = 0; i < m_chips.size(); ++i) {
        // An empty optional equals no int, so all chips then get the page colour; with chip 1 only
        // "7 Days" is lit.
        const bool on = m_params.chip == i;
        m_chips[i]->setProperty("selected", on);
        m_chips[i]->setStyleSheet(
            QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 8px; padding: 0 14px; }")
                .arg(AppColors::css(on ? brand : AppColors::page()), AppColors::css(on ? QColor(Qt::white) : AppColors::text())));
    }
}

void ReportsHeaderCard::resizeEvent(QResizeEvent* event)
{
    AppCard::resizeEvent(event);
    arrange();
}

void ReportsHeaderCard::arrange()
{
    const bool oneRow = reportview::headerInOneRow(width());
    // m_arranged forces the first placement: m_oneRow starts as true and would otherwise match a
    // wide card while the grid is still empty.
    if (m_arranged && oneRow == m_oneRow) {
        return;
    }
    m_arranged = true;
    m_oneRow = oneRow;
    // removeWidget takes away only the layout item; the widget stays a child of the content and
    // can be added again. Without it the grid would keep the old cell as well.
    m_grid->removeWidget(m_title);
    m_grid->removeWidget(m_controls);
    if (oneRow) {
        m_grid->addWidget(m_title, 0, 0);
        m_grid->addWidget(m_controls, 0, 1, Qt::AlignRight | Qt::AlignVCenter);
        m_grid->setColumnStretch(0, 1);
        m_grid->setColumnStretch(1, 0);
    } else {
        // Both span the two columns, so each row gets the full inner width of the card.
        m_grid->addWidget(m_title, 0, 0, 1, 2);
        m_grid->addWidget(m_controls, 1, 0, 1, 2);
        m_grid->setColumnStretch(0, 1);
        m_grid->setColumnStretch(1, 0);
    }
}

} // namespace pos
