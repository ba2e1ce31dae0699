/*
 * Folds five provider states into one m_facts record and shows a single card built from it. Each
 * binding writes its own fields and calls refresh(), which turns the whole record into a
 * SyncInsightView and replaces the card only when that view differs from the one on screen. The
 * page supplies the remaining fact through setFromServer().
 */
#include "pages/dashboard/sync_insight.h"

#include "core/db/outbox_providers.h"
#include "core/db/terminal_config_provider.h"
#include "features/catalog/catalog_providers.h"
#include "features/sync/sync_providers.h"
#include "theme/app_icons.h"
#include "widgets/cards/insight_card.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/seams/binding.h"

#include <QVBoxLayout>

namespace pos {

SyncInsight::SyncInsight(ProviderContainer& container, bool fromServer, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("dashboardSyncInsight"));
    bareColumn(this);
    m_facts.fromServer = fromServer;
    bindState(this, container, syncControllerProvider, [this](const SyncStatus& s) {
        m_facts.syncOffline = s.offline;
        refresh();
    });
    bindState(this, container, terminalConfigProvider, [this](const AsyncState<std::optional<TerminalConfig>>& s) {
        // Two things can be absent: the state may hold no value, and the value may be an empty
        // optional. Either way the branch name and sync time are cleared, so nothing from an
        // earlier row lingers.
        const bool hasRow = s.value && *s.value;
        m_facts.branchName = hasRow ? (*s.value)->branchName : QString();
        m_facts.lastSyncAt = hasRow ? (*s.value)->lastSyncAt : std::nullopt;
        refresh();
    });
    // Counts read 0 while they load.
    bindState(this, container, pendingCountProvider, [this](const AsyncState<qint64>& s) {
        m_facts.pending = s.value.value_or(0);
        refresh();
    });
    bindState(this, container, rejectedCountProvider, [this](const AsyncState<qint64>& s) {
        m_facts.rejected = s.value.value_or(0);
        refresh();
    });
    // Only the count: the list itself would be read and mapped whole.
    bindState(this, container, catalogSizeProvider, [this](const AsyncState<qint64>& s) {
        m_facts.products = s.value.value_or(0);
        refresh();
    });
    refresh();
}

void SyncInsight::setFromServer(bool fromServer)
{
    if (m_facts.fromServer != fromServer) {
        m_facts.fromServer = fromServer;
        refresh();
    }
}

void SyncInsight::refresh()
{
    const SyncInsightView next = syncInsightView(m_facts);
    // The m_card test lets the first call through: a view equal to the default m_view would
    // otherwise return here and leave the widget empty.
    if (m_card && next == m_view) {
        return;
    }
    m_view = next;
    auto* card = new InsightCard({appIcon(m_view.online ? AppIcon::cloudSync : AppIcon::cloudOff), QStringLiteral("Sync Insight"),
        m_view.status, m_view.headline, m_view.text,
        {{appIcon(AppIcon::box), QStringLiteral("Products"), m_view.products},
            {appIcon(AppIcon::inventory), QStringLiteral("Stock"), m_view.stock},
            {appIcon(AppIcon::cloudUpload), QStringLiteral("Waiting to upload"), m_view.waiting},
            {appIcon(AppIcon::alertCircle), QStringLiteral("Not accepted"), m_view.notAccepted}}});
    card->setObjectName(QStringLiteral("dashboardSyncCard"));
    layout()->addWidget(card);
    // Deleting the old card also takes it out of the layout; on the first call the pointer is null
    // and the delete does nothing.
    delete m_card;
    m_card = card;
}

} // namespace pos
