#pragma once

#include "core/db/terminal_config_provider.h"
#include "core/providers/async_state.h"
#include "core/providers/notifier.h"
#include "features/settings/scanner_choice.h"
#include "features/settings/settings_repository.h"

#include <QCoroTask>
#include <functional>
#include <memory>

namespace pos {

// The settings of the running till for the settings screens: loaded once,
// with the paired branch's details laid over them whenever the terminal row
// changes, and changed only through apply(). The scanner pick is handed on to
// the scanner check each time it is published.
class SettingsController final : public StateNotifier<AsyncState<AppSettings>> {
    Q_OBJECT
public:
    // Without a terminal row source no branch details are laid over; without
    // a scanner choice the pick is handed to nobody.
    SettingsController(std::shared_ptr<SettingsRepository> repository, std::shared_ptr<TerminalConfigNotifier> config,
        std::shared_ptr<ScannerChoiceNotifier> scannerChoice);

    // The published settings, waiting for a load still running; throws when
    // the load failed.
    QCoro::Task<AppSettings> current();
    // Stores update(current) with the branch details laid over it, then
    // publishes it with the branch details of that moment. A failed store
    // throws and leaves the published settings. One apply runs at a time,
    // in the order asked, each from what the one before published.
    QCoro::Task<void> apply(std::function<AppSettings(const AppSettings&)> update);

signals:
    // An apply has ended, stored or not: the next may start.
    void applyEnded();

private:
    static QCoro::Task<void> loadInto(QPointer<SettingsController> self, std::shared_ptr<SettingsRepository> repository);
    std::optional<TerminalConfig> row() const;
    void publish(AppSettings settings);
    void followRow();

    std::shared_ptr<SettingsRepository> m_repository;
    std::shared_ptr<TerminalConfigNotifier> m_config;
    std::shared_ptr<ScannerChoiceNotifier> m_scannerChoice;
    bool m_applying = false;
};

} // namespace pos
