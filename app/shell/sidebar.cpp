/*
 * Lays out a fixed-width column with the brand on top, a scrolling route list and a foot, and
 * refills the list from live state. The session, terminal row and till modules arrive through
 * bindings that store their value in a member and call rebuild(), which asks sidebarRows() for the
 * wanted rows and replaces the widgets when they differ from m_rows. The label count takes its own
 * path through showBadge(), so a new count leaves the rows alone. Clicks go out through m_onPick,
 * and the highlight comes back in through setHighlighted().
 */
#include "shell/sidebar.h"

#include "core/db/terminal_config_provider.h"
#include "core/db/till_modules_provider.h"
#include "features/auth/session_controller_provider.h"
#include "features/auth/permitted.h"
#include "features/branding/brand_logo_image.h"
#include "features/branding/branding_providers.h"
#include "features/labels/label_requests.h"
#include "shell/nav_item.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/brand_x.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/seams/binding.h"

#include <QCoroTask>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace pos {

namespace {

// The brand name on one line: the lead in white, the last word in the
// sidebar accent, shrunk (never grown) to fit.
class BrandName : public QWidget {
    Q_OBJECT
public:
    explicit BrandName(QWidget* parent = nullptr) : QWidget(parent)
    {
        setObjectName(QStringLiteral("sidebarBrandName"));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        followBrand(this, [this](const BrandColors&) { update(); });
    }
    // The text is painted by hand, so a screen reader finds none in the widget; the whole name is
    // set as the accessible name to make up for that.
    void setName(const QString& name)
    {
        m_split = splitBrandName(name);
        setAccessibleName(name);
        update();
    }
    QSize sizeHint() const override { return {140, 32}; }
    // The small minimum lets the layout squeeze the widget well below its hint; paintEvent() then
    // shrinks the font.
    QSize minimumSizeHint() const override { return {20, 32}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::TextAntialiasing);
        QFont f = font();
        f.setPixelSize(22);
        f.setWeight(QFont::ExtraBold);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 0.3);
        // Measured at the full 22 px first. If the name needs 160 px and 120 are there, the size
        // becomes 22 * 120 / 160 = 16.5, cut to 16. The floor of 8 px keeps it legible, and a name
        // too long even for that runs past the edge.
        const int full = QFontMetrics(f).horizontalAdvance(m_split.lead + m_split.last);
        if (full > width() && full > 0) {
            f.setPixelSize(qMax(8, int(22.0 * width() / full)));
        }
        // Has to be made after the font is shrunk, because the baseline and the start of the last
        // word are measured with it.
        const QFontMetrics fm(f);
        p.setFont(f);
        // Centres ascent plus descent in the height. With height 32, ascent 21 and descent 5 the
        // baseline is (32 + 21 - 5) / 2 = 24, so the text spans 3 to 29.
        const int baseline = (height() + fm.ascent() - fm.descent()) / 2;
        p.setPen(Qt::white);
        p.drawText(0, baseline, m_split.lead);
        p.setPen(BrandX::brand(this).sidebarAccent);
        p.drawText(fm.horizontalAdvance(m_split.lead), baseline, m_split.last);
    }

private:
    BrandNameSplit m_split;
};

// The 36 px box beside the name: the cached logo on white, a shop front when
// the file does not decode, or a menu mark without a logo. The logo is
// decoded and scaled once, off the screen's thread, and kept.
class LogoBox : public QWidget {
    Q_OBJECT
public:
    explicit LogoBox(QWidget* parent = nullptr) : QWidget(parent)
    {
        setObjectName(QStringLiteral("sidebarLogo"));
        setFixedSize(36, 36);
        followBrand(this, [this](const BrandColors&) { update(); });
    }
    // Starts a load for a new path and shows the result when it arrives. The first call is let
    // through by m_known even when it brings no path; after that the same path again does nothing,
    // so no repeated decoding takes place.
    void setPath(const std::optional<QString>& path)
    {
        if (m_known && path == m_path) {
            return;
        }
        m_known = true;
        m_path = path;
        m_image = QImage();
        // Numbers each request, so a slow load cannot overwrite a newer one: if logo A is request
        // 1 and B is request 2, A's late result finds m_asked at 2 and is dropped. Clearing the
        // path counts too.
        const int asked = ++m_asked;
        m_loading = path.has_value();
        if (path) {
            const qreal scale = devicePixelRatioF();
            // A 2 px margin on each side leaves 32 logical px for the logo. At a scale of 1.5 that
            // asks for 48 device px, and setting the same ratio on the result makes it draw at 32
            // again, sharp.
            QCoro::Task<QImage> loading = BrandLogoImage::load(*path, (size() - QSize(4, 4)) * scale);
            QCoro::connect(std::move(loading), this, [this, asked, scale](QImage image) {
                if (asked != m_asked) {
                    return; // another logo was asked for meanwhile
                }
                image.setDevicePixelRatio(scale);
                m_image = std::move(image);
                m_loading = false;
                update();
            });
        }
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const BrandColors brand = BrandX::brand(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath box;
        box.addRoundedRect(QRectF(rect()), 10, 10);
        if (!m_path) {
            p.fillPath(box, AppColors::withAlpha(Qt::white, 0.08));
            p.drawPixmap(6, 6, tinted(appIcon(AppIcon::menu), brand.sidebarText, 24));
            return;
        }
        p.fillPath(box, Qt::white);
        // A missing image means either still loading or failed. While loading the box stays plain
        // white, so the shop front does not flash up before a good logo.
        if (m_image.isNull()) {
            if (!m_loading) {
                p.drawPixmap(6, 6, tinted(appIcon(AppIcon::store), brand.sidebar, 24));
            }
            return;
        }
        p.setClipPath(box);
        // Measured in logical pixels, like width() and height(). The raw pixel size would put the
        // image off centre on a scaled screen.
        const QSizeF shown = m_image.deviceIndependentSize();
        p.drawImage(QPointF((width() - shown.width()) / 2.0, (height() - shown.height()) / 2.0), m_image);
    }

private:
    std::optional<QString> m_path;
    bool m_known = false;
    bool m_loading = false;
    int m_asked = 0;
    QImage m_image; // already scaled to the box
};

// Returns a line without a parent; the layout it is added to takes it over. The colour goes
// through the palette, which needs the background fill switched on.
QWidget* divider(const char* name)
{
    auto* line = new QFrame;
    line->setObjectName(QString::fromLatin1(name));
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, AppColors::withAlpha(Qt::white, 0.12));
    line->setPalette(pal);
    return line;
}

QLabel* heading(NavSection section, bool first)
{
    auto* label = new QLabel(navSectionLabel(section).toUpper());
    label->setObjectName(QStringLiteral("navHeading_") + navSectionLabel(section).toLower());
    QFont f = label->font();
    f.setPixelSize(11);
    f.setBold(true);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1.1);
    label->setFont(f);
    // The first heading sits close to the top with 4 px; later ones get 16 px to set them apart
    // from the group above.
    label->setContentsMargins(12, first ? 4 : 16, 12, 4);
    followBrand(label, [label](const BrandColors& b) {
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, b.sidebarText);
        label->setPalette(pal);
    });
    return label;
}

} // namespace

// Builds the widgets first and binds state last, since the callbacks write to the logo, the name,
// the list and the items.
Sidebar::Sidebar(
    ProviderContainer& container, AppRoute highlighted, std::function<void(AppRoute)> onPick, int width, QWidget* parent) :
    QFrame(parent), m_container(container), m_onPick(std::move(onPick)), m_highlighted(highlighted)
{
    setObjectName(QStringLiteral("sidebar"));
    setFixedWidth(width);
    setAutoFillBackground(true);
    followBrand(this, [this](const BrandColors& b) {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, b.sidebar);
        setPalette(pal);
    });

    auto* top = new QWidget;
    top->setFixedHeight(68);
    auto* topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(16, 0, 12, 0);
    topRow->setSpacing(10);
    auto* logo = new LogoBox;
    auto* name = new BrandName;
    topRow->addWidget(logo);
    topRow->addWidget(name, 1);

    m_list = new QWidget;
    m_list->setObjectName(QStringLiteral("sidebarList"));
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(10, 0, 10, 8);
    m_listLayout->setSpacing(2);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("sidebarScroll"));
    scroll->setWidget(m_list);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The default bar is drawn for light pages and glares on the dark sidebar.
    scroll->verticalScrollBar()->setProperty("role", "onSidebar");
    scroll->viewport()->setAutoFillBackground(false);
    // Must come after setWidget(), which switches the background fill on for the widget it is
    // given. Left on, the list would paint over the sidebar's own colour.
    m_list->setAutoFillBackground(false);

    // Lives outside m_items and the list layout, so rebuild() does not delete it and the pointer
    // stays good for the sidebar's lifetime.
    m_settings = new NavItem(AppRoute::settings);
    m_settings->setSelected(m_highlighted == AppRoute::settings);
    connect(m_settings, &QAbstractButton::clicked, this, [this] {
        if (m_onPick) {
            m_onPick(AppRoute::settings);
        }
    });
    auto* foot = new QWidget;
    auto* footLayout = new QVBoxLayout(foot);
    footLayout->setContentsMargins(10, 0, 10, 10);
    footLayout->setSpacing(8);
    footLayout->addWidget(divider("sidebarFootDivider"));
    footLayout->addWidget(m_settings);

    auto* layout = bareColumn(this, 0);
    layout->addWidget(top);
    layout->addWidget(scroll, 1);
    layout->addWidget(foot);

    bindState(this, container, brandingProvider, [name](const PosBranding& b) { name->setName(b.appName); });
    bindState(this, container, brandLogoPathProvider, [logo](const std::optional<QString>& path) { logo->setPath(path); });
    bindState(this, container, sessionControllerProvider, [this](const SessionState& s) {
        // Sessions are compared by pointer, so other changes in the session state end here. The
        // check on m_rows lets the first call through when nobody is signed in, where null equals
        // null and the list would otherwise stay empty.
        if (s.session == m_sessionKey && m_rows) {
            return;
        }
        // The shared pointer keeps the session alive for the raw m_session beside it, so the two
        // must be set together.
        m_sessionKey = s.session;
        m_session = s.session.get();
        followLabelRequests(permitted(m_session, Permission::printLabels));
        rebuild();
    });
    bindState(this, container, terminalConfigProvider, [this](const AsyncState<std::optional<TerminalConfig>>& row) {
        // No row, or none loaded yet, keeps wholesale off.
        const bool on = row.value && row.value->has_value() && (*row.value)->wholesaleEnabled;
        // m_wholesale starts empty, so the first report counts as a change even when it is off.
        if (m_wholesale != on) {
            m_wholesale = on;
            rebuild();
        }
    });
    bindState(this, container, tillModulesProvider, [this](const TillModules& modules) {
        // Modules equal to the defaults still have to build the list if nothing has done so yet.
        if (!(m_modules == modules) || !m_rows) {
            m_modules = modules;
            rebuild();
        }
    });
}

// Subscribes to or drops the label requests as the cashier's right changes. Deleting the binding
// clears its QPointer, so a later cashier with the right gets a fresh one; deleting when there is
// none does nothing.
void Sidebar::followLabelRequests(bool permitted)
{
    if (!permitted) {
        // The list is not asked for without the right.
        delete m_labelBinding.data();
        m_labelRequests = 0;
        showBadge();
        return;
    }
    // A change between two cashiers who both have the right keeps the running subscription and its
    // count.
    if (m_labelBinding) {
        return;
    }
    m_labelBinding = bindState(this, m_container, labelRequestsProvider, [this](const AsyncState<QList<LabelRequest>>& s) {
        m_labelRequests = s.value ? s.value->size() : 0;
        showBadge();
    });
}

// The labels entry may not be listed, in which case the count just waits in m_labelRequests.
void Sidebar::showBadge()
{
    if (NavItem* labels = item(AppRoute::labels)) {
        labels->setBadgeCount(m_labelRequests);
    }
}

void Sidebar::rebuild()
{
    const NavContext context{m_session, m_wholesale.value_or(false), m_modules};
    QList<SidebarRow> rows = sidebarRows(context);
    // m_rows is empty before the first build, so even an empty list of rows is taken as new then.
    // Later, equal rows leave the widgets and the scroll position alone.
    if (m_rows == rows) {
        return;
    }
    m_rows = rows;
    m_items.clear();
    while (QLayoutItem* old = m_listLayout->takeAt(0)) {
        if (QWidget* w = old->widget()) {
            // The rebuild may come from a click on one of these items, so they are deleted once
            // control is back in the event loop. Hiding them keeps the old rows from showing under
            // the new ones until then.
            w->hide();
            w->deleteLater();
        }
        // Deleting the layout item does not delete its widget, so both need their own step. The
        // stretch at the end has no widget and goes here.
        delete old;
    }
    for (const SidebarRow& row : rows) {
        if (row.kind == SidebarRow::Kind::heading) {
            if (row.section == NavSection::none) {
                auto* gap = new QWidget;
                gap->setObjectName(QStringLiteral("navDivider"));
                auto* gapLayout = new QVBoxLayout(gap);
                gapLayout->setContentsMargins(4, row.first ? 4 : 12, 4, 8);
                gapLayout->addWidget(divider("navDividerLine"));
                m_listLayout->addWidget(gap);
            } else {
                m_listLayout->addWidget(heading(row.section, row.first));
            }
            continue;
        }
        auto* entry = new NavItem(row.route);
        entry->setSelected(row.route == m_highlighted);
        // The handler runs long after the loop, so it needs its own copy and not a reference into
        // the rows.
        const AppRoute route = row.route;
        connect(entry, &QAbstractButton::clicked, this, [this, route] {
            if (m_onPick) {
                m_onPick(route);
            }
        });
        m_listLayout->addWidget(entry);
        m_items.append(entry);
    }
    m_listLayout->addStretch();
    // New items know nothing of the count, so it is handed over again after each rebuild.
    showBadge();
}

// The route is stored as well as applied, so that a later rebuild selects the same entry. A route
// that is not listed leaves no entry selected.
void Sidebar::setHighlighted(AppRoute route)
{
    m_highlighted = route;
    for (NavItem* entry : std::as_const(m_items)) {
        entry->setSelected(entry->route() == route);
    }
    m_settings->setSelected(route == AppRoute::settings);
}

// Empty until the first rebuild, and headings are left out.
QList<AppRoute> Sidebar::listedRoutes() const
{
    QList<AppRoute> routes;
    for (const SidebarRow& row : m_rows.value_or(QList<SidebarRow>{})) {
        if (row.kind == SidebarRow::Kind::entry) {
            routes.append(row.route);
        }
    }
    return routes;
}

// Returns null for a route that is not listed now. The pointer of a listed entry must not be kept,
// since the next rebuild deletes it.
NavItem* Sidebar::item(AppRoute route) const
{
    if (route == AppRoute::settings) {
        return m_settings;
    }
    for (NavItem* entry : m_items) {
        if (entry->route() == route) {
            return entry;
        }
    }
    return nullptr;
}

} // namespace pos

#include "sidebar.moc"
