/*
 * Shows the date and time beside a calendar icon. The constructor builds the labels, starts a
 * repeating timer and fills the labels once; after that each tick reads the clock again and
 * rewrites both.
 */
#include "shell/top_bar_clock.h"

#include "theme/app_icons.h"
#include "theme/brand_x.h"
#include "theme/text_style.h"
#include "utils/clock.h"
#include "utils/fmt.h"
#include "widgets/controls/bare_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace pos {

TopBarClock::TopBarClock(const Clock& clock, QWidget* parent) : QWidget(parent), m_clock(clock)
{
    setObjectName(QStringLiteral("topBarClock"));
    m_icon = new QLabel;
    m_icon->setFixedSize(30, 30);
    m_date = new QLabel;
    m_date->setObjectName(QStringLiteral("topBarClockDate"));
    AppTextStyles::muted().withSize(12).applyTo(m_date);
    m_time = new QLabel;
    m_time->setObjectName(QStringLiteral("topBarClockTime"));
    TextStyle strong = AppTextStyles::bodyStrong().withSize(16);
    strong.weight = 700;
    strong.applyTo(m_time);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(m_date);
    texts->addWidget(m_time);
    auto* row = bareRow(this, 8);
    row->addWidget(m_icon);
    row->addLayout(texts);
    followBrand(this, [this](const BrandColors& b) { m_icon->setPixmap(tinted(appIcon(AppIcon::calendar), b.primary, 30)); });

    m_timer = m_clock.timer(std::chrono::seconds(kTickSecs), TimerMode::Repeating, this, [this] { tick(); });
    m_timer->start();
    // The timer's first tick is 15 s away, so the labels are filled here to avoid standing empty
    // until then.
    tick();
}

// Defined here because the header only forward-declares ClockTimer, and unique_ptr needs the full
// type to delete it.
TopBarClock::~TopBarClock() = default;

QString TopBarClock::dateText() const { return m_date->text(); }
QString TopBarClock::timeText() const { return m_time->text(); }

void TopBarClock::tick()
{
    // One reading serves both labels, so date and time cannot disagree around midnight.
    const QDateTime now = m_clock.now();
    m_date->setText(Fmt::date(now));
    m_time->setText(Fmt::time(now));
}

} // namespace pos
