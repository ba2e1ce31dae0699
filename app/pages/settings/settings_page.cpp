/*
 * Shows one settings section at a time beside or below a menu, together with a side column of
 * connection and system cards. A pick in either menu, or a request arriving while the page is
 * open, goes through showSection, which replaces the body widget. Resizing goes through arrange,
 * which lays the same widgets out again as three columns or as one scrolling column. The two meet
 * in m_section and m_wide: a stacked body has a fixed height that depends on its section, so both
 * functions set it.
 */
#include "pages/settings/settings_page.h"

#include "pages/settings/about_section.h"
#include "pages/settings/business_profile_section.h"
#include "pages/settings/connected_banner.h"
#include "pages/settings/connection_details_card.h"
#include "pages/settings/devices_section.h"
#include "pages/settings/invoice_section.h"
#include "pages/settings/payments_section.h"
#include "pages/settings/security_section.h"
#include "pages/settings/settings_menu_card.h"
#include "pages/settings/sync_panel.h"
#include "pages/settings/system_settings_card.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/page/wide_or_stacked.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace pos {

namespace {

constexpr int kSettingsGap = 16;

} // namespace

// Both limits must be met: 1150 x 640 is wide, but 1400 x 600 is stacked for lack of height.
bool SettingsPage::isWide(QSize space) { return space.width() >= 1150 && space.height() >= 640; }

// The body's fixed height in the stacked arrangement, where the page scrolls as a whole. A section
// that grows needs a larger number here.
int SettingsPage::stackedHeight(SettingsSection section)
{
    switch (section) {
    case SettingsSection::businessProfile:
        return 1000;
    case SettingsSection::invoiceGst:
        return 940;
    case SettingsSection::devices:
        return 1700;
    case SettingsSection::payments:
        return 860;
    case SettingsSection::security:
        return 940;
    case SettingsSection::sync:
        return 1560;
    case SettingsSection::about:
        return 620;
    }
    // Reached only by a value outside the listed sections; makeBody has a matching fallback.
    return 1000;
}

SettingsPage::SettingsPage(ProviderContainer& container, Params params, QWidget* parent) :
    QWidget(parent), m_container(container), m_params(std::move(params))
{
    setObjectName(QStringLiteral("settingsPage"));
    setProperty("role", "page");
    setAttribute(Qt::WA_StyledBackground);

    m_requests = container.read(settingsRequestProvider);
    const bool requested = m_requests->state().has_value();
    // A request made before the page existed picks the first section, so it is read before the
    // menus and the body are built.
    if (requested) {
        m_section = *m_requests->state();
        // Taken once the page has shown; a page gone by then leaves it.
        QTimer::singleShot(0, this, [requests = m_requests] { requests->clear(); });
    }
    // Handles requests that come while the page is open. If clear() signals a change in turn, the
    // state is empty by then and the test ends it there.
    connect(m_requests.get(), &Notifier::changed, this, [this] {
        if (const std::optional<SettingsSection> next = m_requests->state()) {
            showSection(*next);
            m_requests->clear();
        }
    });

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("settingsScroll"));
    // Lets the content follow the viewport's width, which fits with the horizontal bar being off.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("settingsContent"));
    m_content->setProperty("role", "page");
    m_content->setAttribute(Qt::WA_StyledBackground);
    m_scroll->setWidget(m_content);
    auto* outer = bareColumn(this);
    outer->addWidget(m_scroll);

    // Both menus exist all the time with the same callback; arrange shows one and hides the other.
    const auto pick = [this](SettingsSection s) { showSection(s); };
    m_menu = new SettingsMenuCard(m_section, pick, false, m_content);
    m_chips = new SettingsMenuCard(m_section, pick, true, m_content);
    m_chips->setObjectName(QStringLiteral("settingsMenuChips"));
    m_bodyHolder = new QWidget(m_content);
    m_bodyHolder->setObjectName(QStringLiteral("settingsBody"));
    auto* bodyColumn = bareColumn(m_bodyHolder);
    m_side = new QWidget(m_content);
    m_side->setObjectName(QStringLiteral("settingsSide"));
    auto* side = bareColumn(m_side, kSettingsGap);
    m_banner = new ConnectedBanner(container);
    m_details = new ConnectionDetailsCard(container);
    m_details->setFixedHeight(232);
    m_system = new SystemSettingsCard(container);
    side->addWidget(m_banner);
    side->addWidget(m_details);
    side->addWidget(m_system, 1);

    m_body = makeBody(m_section);
    bodyColumn->addWidget(m_body);
    // Comes last, because arrange places the menus, the body holder and the side column, which
    // must all exist by then.
    arrange(isWide(size()));
}

void SettingsPage::showSection(SettingsSection section)
{
    // Both menus are updated, the hidden one too, so that the right entry is marked after the next
    // change of arrangement. This comes before the early return, so choosing the current section
    // again leaves its body alone.
    m_menu->setSelected(section);
    m_chips->setSelected(section);
    if (section == m_section && m_body) {
        return;
    }
    m_section = section;
    // Deleting the old body also removes it from the holder's layout, so the new one is alone
    // there.
    delete m_body;
    m_body = makeBody(section);
    m_bodyHolder->layout()->addWidget(m_body);
    // Going from security to sync while stacked changes the height from 940 to 1560. In the wide
    // arrangement the holder fills its column instead.
    if (!m_wide) {
        m_bodyHolder->setFixedHeight(stackedHeight(section));
    }
}

QWidget* SettingsPage::makeBody(SettingsSection section)
{
    switch (section) {
    case SettingsSection::businessProfile:
        return new BusinessProfileSection(m_container);
    case SettingsSection::invoiceGst:
        return new InvoiceSection(m_container);
    case SettingsSection::devices:
        return new DevicesSection(m_container);
    case SettingsSection::payments:
        return new PaymentsSection(m_container);
    case SettingsSection::security:
        // The idle limit and the reprint parameter come from the page's owner; the other sections
        // need only the container.
        return new SecuritySection(m_container, m_params.idleLimit);
    case SettingsSection::sync:
        return new SyncPanel(m_container, m_params.reprint);
    case SettingsSection::about:
        return new AboutSection(m_container);
    }
    return new BusinessProfileSection(m_container);
}

void SettingsPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool wide = isWide(event->size());
    // Works only when the size crosses the limit between the arrangements; other resizes are left
    // to the layouts in place.
    if (wide != m_wide || !m_arranged) {
        arrange(wide);
    }
}

void SettingsPage::arrange(bool wide)
{
    m_wide = wide;
    m_arranged = true;
    // A widget can have just one layout, so the old one must go before the next is made. Its
    // widgets remain children of m_content and are used again.
    delete m_content->layout();
    m_menu->setVisible(wide);
    m_chips->setVisible(!wide);
    if (wide) {
        auto* row = new QHBoxLayout(m_content);
        row->setContentsMargins(kSettingsGap, kSettingsGap, kSettingsGap, kSettingsGap);
        row->setSpacing(kSettingsGap);
        // The parts add up to 100. At 1150 wide, margins and gaps take 64 and leave 1086: about
        // 239 for the menu, 500 for the body and 348 for the side.
        row->addWidget(m_menu, 22);
        row->addWidget(m_bodyHolder, 46);
        row->addWidget(m_side, 32);
        // The stacked branch gives these two fixed heights, which must not carry over into the
        // columns.
        WideOrStacked::freeHeight(m_bodyHolder);
        WideOrStacked::freeHeight(m_system);
        m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The three columns share the width by their parts, not by content.
        for (QWidget* w : {static_cast<QWidget*>(m_menu), m_bodyHolder, m_side}) {
            w->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        }
    } else {
        auto* column = new QVBoxLayout(m_content);
        column->setContentsMargins(kSettingsGap, kSettingsGap, kSettingsGap, kSettingsGap);
        column->setSpacing(kSettingsGap);
        column->addWidget(m_chips);
        column->addWidget(m_bodyHolder);
        column->addWidget(m_side);
        // Takes up height left over when the window is taller than the content.
        column->addStretch(1);
        m_bodyHolder->setFixedHeight(stackedHeight(m_section));
        m_system->setFixedHeight(420);
        m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // Takes back the Ignored policy of the wide branch, so that size hints count again.
        for (QWidget* w : {static_cast<QWidget*>(m_menu), m_bodyHolder, m_side}) {
            w->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        }
    }
}

} // namespace pos
