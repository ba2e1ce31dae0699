/*
 * Owns the published settings and is the one place that changes them. A load at construction and
 * later apply() calls both end in publish(), which also hands on the scanner pick; a change of the
 * terminal row comes in through followRow(). The coroutines recheck a QPointer after waiting,
 * because the controller may be destroyed meanwhile.
 */
#include "features/settings/settings_controller.h"

#include "features/settings/with_branch_details.h"

#include <QCoroSignal>
#include <QPointer>

namespace pos {

SettingsController::SettingsController(std::shared_ptr<SettingsRepository> repository,
    std::shared_ptr<TerminalConfigNotifier> config, std::shared_ptr<ScannerChoiceNotifier> scannerChoice) :
    m_repository(std::move(repository)), m_config(std::move(config)), m_scannerChoice(std::move(scannerChoice))
{
    if (m_config) {
        connect(m_config.get(), &Notifier::changed, this, &SettingsController::followRow);
    }
    // The task is not awaited: it runs on by itself and reports through the state.
    loadInto(QPointer<SettingsController>(this), m_repository);
}

// Static, with its own hold on the repository, so that nothing here relies on a controller that
// may go away during the load.
QCoro::Task<void> SettingsController::loadInto(QPointer<SettingsController> self, std::shared_ptr<SettingsRepository> repository)
{
    std::optional<AppSettings> loaded;
    QString failure;
    try {
        QCoro::Task<AppSettings> loading = repository->load();
        loaded = co_await std::move(loading);
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!self) {
        co_return;
    }
    if (!loaded) {
        self->setState(self->state().withError(failure));
        co_return;
    }
    // The row is read after the load, so a row change that arrived meanwhile is included.
    self->publish(withBranchDetails(*loaded, self->row()));
}

std::optional<TerminalConfig> SettingsController::row() const
{
    if (!m_config) {
        return std::nullopt;
    }
    // A row still loading keeps the one before it.
    const auto& value = m_config->state().value;
    // Two layers of optional: the outer is none before a first result, the inner when there is no
    // terminal row. Both come out as none.
    return value ? *value : std::nullopt;
}

void SettingsController::publish(AppSettings settings)
{
    // Copied out first, since the next line moves the settings away.
    const std::optional<QString> scanner = settings.devices.scannerId;
    setState(state().withValue(std::move(settings)));
    if (m_scannerChoice) {
        m_scannerChoice->setScannerId(scanner);
    }
}

void SettingsController::followRow()
{
    if (!state().value) {
        return; // the load lays the row over itself
    }
    AppSettings next = withBranchDetails(*state().value, row());
    // A row change that leaves the settings equal is not announced.
    if (next != *state().value) {
        publish(std::move(next));
    }
}

QCoro::Task<AppSettings> SettingsController::current()
{
    QPointer<SettingsController> self(this);
    // A change signal need not mean the load has ended, so the state is tested again after each
    // wake-up.
    while (self && self->state().isLoading()) {
        co_await qCoro(self.data(), &Notifier::changed);
    }
    if (!self) {
        throw std::runtime_error("the settings are gone");
    }
    if (!self->state().value) {
        throw std::runtime_error(self->state().error.value_or(QString()).toStdString());
    }
    AppSettings now = *self->state().value;
    co_return now;
}

QCoro::Task<void> SettingsController::apply(std::function<AppSettings(const AppSettings&)> update)
{
    QPointer<SettingsController> self(this);
    // A second save (another card, a switch) waits for the first: started
    // beside it, it would publish over it from the settings before it.
    while (self && self->m_applying) {
        co_await qCoro(self.data(), &SettingsController::applyEnded);
    }
    if (!self) {
        throw std::runtime_error("the settings are gone");
    }
    // No wait lies between the test of this flag and setting it. When several applies wake on one
    // signal, the first takes the flag and the others go back to waiting.
    self->m_applying = true;
    std::exception_ptr failure;
    try {
        std::shared_ptr<SettingsRepository> repository = self->m_repository;
        QCoro::Task<AppSettings> reading = self->current();
        const AppSettings now = co_await std::move(reading);
        // The controller went away during the wait: nothing has been stored yet, and the caller is
        // told.
        if (!self) {
            throw std::runtime_error("the settings are gone");
        }
        const AppSettings next = withBranchDetails(update(now), self->row());
        // Given a copy, because next is needed again for publishing.
        QCoro::Task<void> saving = repository->save(next);
        co_await std::move(saving);
        if (self) {
            // The branch may have changed while the store ran: its details
            // are those of now, not of when the save began.
            self->publish(withBranchDetails(next, self->row()));
        }
    } catch (...) {
        // Held back so that the flag is cleared and the next apply woken before the caller sees
        // the error.
        failure = std::current_exception();
    }
    if (self) {
        // Cleared before the signal, or a woken apply would find it still set and wait again.
        self->m_applying = false;
        emit self->applyEnded();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

} // namespace pos
