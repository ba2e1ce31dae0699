/*
 * Stacks the sync form over the sync log and passes the reprint callback to the log alone, as the
 * form has no use for it.
 */
#include "pages/settings/sync_panel.h"

#include "pages/settings/sync_section.h"
#include "widgets/controls/bare_layout.h"

#include <QVBoxLayout>

namespace pos {

SyncPanel::SyncPanel(ProviderContainer& container, BillReprint reprint, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("syncPanel"));
    auto* column = bareColumn(this, 16);
    column->addWidget(new SyncSection(container), 11);
    column->addWidget(new SyncLogCard(container, std::move(reprint)), 9);
}

} // namespace pos
