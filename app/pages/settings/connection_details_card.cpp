/*
 * Lists the connection's facts in a card, one label and value per row. The constructor builds the
 * rows once; after that the binding passes each new state to setInfo(), which only rewrites the
 * values. The time of the last sync is kept in m_lastSyncedAt as well, because a day timer has to
 * word it anew without any new state arriving.
 */
#include "pages/settings/connection_details_card.h"

#include "core/providers/clock_provider.h"
#include "features/settings/settings_providers.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/text_style.h"
#include "utils/day_turn_timer.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/elided_label.h"
#include "widgets/controls/fit_label.h"
#include "widgets/seams/binding.h"
#include "widgets/settings/settings_dates.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace pos {

namespace {

// Ignored width means the text's length has no say in the row: the layout hands out the space, and
// a long branch name or address cannot push the card wider.
FitLabel* detailsValue(const QString& name)
{
    auto* value = new FitLabel(QString());
    value->setObjectName(name);
    value->setAlignment(Qt::AlignRight);
    TextStyle strong = AppTextStyles::bodyStrong().withSize(14);
    strong.weight = 600;
    strong.applyTo(value);
    value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return value;
}

} // namespace

// The value labels are made without a parent; adding them to the row layouts below puts them under
// the card, which then owns them.
ConnectionDetailsCard::ConnectionDetailsCard(ProviderContainer& container, QWidget* parent) :
    AppCard(nullptr, {20, 18, 20, 12}, AppColors::card(), AppColors::border(), parent),
    m_branch(detailsValue(QStringLiteral("connectionBranch"))),
    m_backend(detailsValue(QStringLiteral("connectionBackend"))),
    m_lastSynced(detailsValue(QStringLiteral("connectionLastSynced"))),
    m_dot(new QLabel),
    m_status(detailsValue(QStringLiteral("connectionStatus")))
{
    setObjectName(QStringLiteral("connectionDetailsCard"));
    auto* body = new QWidget;
    auto* column = bareColumn(body, 0);
    auto* heading = new QLabel(QStringLiteral("Connection Details"));
    AppTextStyles::cardTitle().withSize(16).applyTo(heading);
    column->addWidget(heading);
    column->addSpacing(6);
    m_dot->setObjectName(QStringLiteral("connectionDot"));
    auto* statusValue = new QWidget;
    auto* statusLine = bareRow(statusValue, 6);
    statusLine->addStretch(1);
    statusLine->addWidget(m_dot);
    // Unlike the other values this one keeps to its text's width, so the stretch before it pushes
    // the dot and the word to the right edge together.
    m_status->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    statusLine->addWidget(m_status);
    const QList<std::pair<QString, QWidget*>> rows{{QStringLiteral("Branch"), m_branch},
        {QStringLiteral("Backend URL"), m_backend}, {QStringLiteral("Last Synced"), m_lastSynced},
        {QStringLiteral("Connection Status"), statusValue}};
    for (qsizetype i = 0; i < rows.size(); ++i) {
        auto* row = new QWidget;
        row->setFixedHeight(42);
        auto* line = bareRow(row, 12);
        auto* label = new ElidedLabel(rows.at(i).first);
        AppTextStyles::muted().withSize(14).applyTo(label);
        // Label and value share the row 4 to 6: of 300 pixels left after the gap, about 120 go to
        // the label and 180 to the value.
        line->addWidget(label, 4);
        line->addWidget(rows.at(i).second, 6);
        column->addWidget(row);
        // Rules stand between rows only: four rows get three, none under the last.
        if (i + 1 < rows.size()) {
            auto* rule = new QFrame;
            rule->setFixedHeight(1);
            rule->setStyleSheet(QStringLiteral("background: %1;").arg(AppColors::css(AppColors::border())));
            column->addWidget(rule);
        }
    }
    column->addStretch(1);
    setChild(body);
    // Both lambdas below hold this shared pointer, so the clock lives as long as they do.
    std::shared_ptr<Clock> clock = container.read(clockProvider);
    bindState(this, container, connectionInfoProvider, [this, clock](const ConnectionInfo& info) {
        // Stored for the day timer, which has no ConnectionInfo at hand when it fires.
        m_lastSyncedAt = info.lastSyncedAt;
        setInfo(info, clock->now());
    });
    // "Today, 11:50 PM" is yesterday's once the day turns.
    new DayTurnTimer(clock, [this, clock] { m_lastSynced->setText(formatLastSynced(m_lastSyncedAt, clock->now())); }, this);
}

// Writes the labels and nothing else; `now` decides how the last sync is worded, so it should be
// the time of the call.
void ConnectionDetailsCard::setInfo(const ConnectionInfo& info, const QDateTime& now)
{
    m_branch->setText(info.branch);
    m_backend->setText(info.backendUrl);
    m_lastSynced->setText(formatLastSynced(info.lastSyncedAt, now));
    m_dot->setPixmap(filledDot(info.online ? AppColors::positive() : AppColors::amber(), 9));
    m_dot->setProperty("online", info.online);
    m_status->setText(info.online ? QStringLiteral("Online") : QStringLiteral("Offline"));
}

} // namespace pos
