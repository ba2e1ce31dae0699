/*
 * Builds a fixed column of label and value rows, then fills them through two bindings, one to the
 * connection info and one to the branding. The constructor does all the work: rows are created
 * empty, and the binding callbacks hold pointers to them and write the values.
 */
#include "pages/settings/about_section.h"

#include "features/branding/branding_providers.h"
#include "features/settings/settings_providers.h"
#include "pages/settings/update_check_row.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/page/powered_by_torv.h"
#include "widgets/seams/binding.h"
#include "widgets/settings/info_row.h"
#include "widgets/settings/settings_dates.h"
#include "widgets/settings/settings_info_card.h"

#include <QVBoxLayout>

namespace pos {

QString AboutSection::brandingText(const QString& appName) { return appName + QStringLiteral(" (portal: Channels > POS)"); }

AboutSection::AboutSection(ProviderContainer& container, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("aboutSection"));
    auto* child = new QWidget;
    auto* rows = new QVBoxLayout(child);
    rows->setContentsMargins(0, 0, 8, 0);
    rows->setSpacing(0);
    // Each call also adds its row to the column, so the order of the calls is the order on screen.
    // The update check sits under the version because it is added between two calls.
    const auto infoRow = [rows](const QString& label, const QString& name) {
        auto* row = new InfoRow(label, {});
        row->setObjectName(name);
        rows->addWidget(row);
        return row;
    };
    InfoRow* version = infoRow(QStringLiteral("App version"), QStringLiteral("aboutVersion"));
    rows->addWidget(new UpdateCheckRow(container));
    InfoRow* branch = infoRow(QStringLiteral("Branch"), QStringLiteral("aboutBranch"));
    InfoRow* terminal = infoRow(QStringLiteral("Terminal"), QStringLiteral("aboutTerminal"));
    InfoRow* terminalId = infoRow(QStringLiteral("Terminal ID"), QStringLiteral("aboutTerminalId"));
    InfoRow* installId = infoRow(QStringLiteral("Install ID"), QStringLiteral("aboutInstallId"));
    InfoRow* pairedOn = infoRow(QStringLiteral("Paired on"), QStringLiteral("aboutPairedOn"));
    InfoRow* backend = infoRow(QStringLiteral("Backend"), QStringLiteral("aboutBackend"));
    // These two rows have constant values and no binding, so their pointers are not kept.
    infoRow(QStringLiteral("Data source"), QStringLiteral("aboutDataSource"))->setValue(QStringLiteral("Live backend"));
    infoRow(QStringLiteral("Local database"), QStringLiteral("aboutLocalDatabase"))->setValue(QStringLiteral("—"));
    InfoRow* branding = infoRow(QStringLiteral("Branding"), QStringLiteral("aboutBranding"));
    rows->addWidget(new PoweredByTorv(container, 14));
    rows->addStretch(1);

    // [=] copies the row pointers, not the rows, so the rows must live as long as this binding
    // does.
    bindState(this, container, connectionInfoProvider, [=](const ConnectionInfo& info) {
        version->setValue(info.appVersion);
        branch->setValue(info.branch);
        // Without a terminal name the row is emptied and hidden; it comes back once an info with a
        // name arrives.
        terminal->setValue(info.terminal.value_or(QString()));
        terminal->setVisible(info.terminal.has_value());
        terminalId->setValue(info.terminalId);
        installId->setValue(info.installId);
        pairedOn->setValue(formatDateTime(info.pairedAt));
        backend->setValue(info.backendUrl);
    });
    bindState(
        this, container, brandingProvider, [branding](const PosBranding& b) { branding->setValue(brandingText(b.appName)); });

    // child was made without a parent; it goes to the card here, and the card into the section's
    // own column.
    auto* column = bareColumn(this);
    column->addWidget(new SettingsInfoCard(SettingScope::live, child));
}

} // namespace pos
