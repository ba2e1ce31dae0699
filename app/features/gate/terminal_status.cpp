#include "features/gate/terminal_status.h"

#include "core/api/backend_api.h"
#include "core/providers/clock_provider.h"
#include "core/providers/notifier.h"
#include "features/gate/backend_provider.h"
#include "features/gate/device_controller.h"
#include "features/gate/gate_providers.h"
#include "utils/clock.h"

#include <QCoroSignal>
#include <memory>

namespace pos {

namespace {

// Whichever comes first, the answer or the time limit, ends the wait.
struct StatusRace {
    Notifier over;
    bool finished = false;
    bool answered = false;

    void end(bool withAnswer)
    {
        if (finished) {
            return;
        }
        finished = true;
        answered = withAnswer;
        emit over.changed();
    }
};

// Runs on after the check when the time limit ends the wait first, so it
// keeps the client it asks (`keep`) until its answer comes.
QCoro::Task<void> askBackend(BackendApi& api, std::shared_ptr<BackendApi> keep, std::shared_ptr<StatusRace> race)
{
    bool ok = false;
    try {
        co_await api.me();
        ok = true;
    } catch (...) {
    }
    race->end(ok);
    // Let go here: a frame nobody awaits is not always freed.
    keep.reset();
}

QCoro::Task<void> checkStatusWith(BackendApi& api, std::shared_ptr<BackendApi> keep, DeviceController& device,
    const Clock& clock, std::chrono::milliseconds wait)
{
    auto race = std::make_shared<StatusRace>();
    const auto timeUp = [race] { race->end(false); };
    std::unique_ptr<ClockTimer> limit = clock.timer(wait, TimerMode::SingleShot, &race->over, timeUp);
    limit->start();
    askBackend(api, std::move(keep), race);
    if (!race->finished) {
        co_await qCoro(&race->over, &Notifier::changed);
    }
    if (race->answered) {
        device.clearBlock();
    }
}

} // namespace

QCoro::Task<void> checkTerminalStatus(
    BackendApi& api, DeviceController& device, const Clock& clock, std::chrono::milliseconds wait)
{
    co_await checkStatusWith(api, nullptr, device, clock, wait);
}

QCoro::Task<void> checkTerminalStatus(ProviderContainer& container, std::chrono::milliseconds wait)
{
    try {
        std::shared_ptr<BackendApi> api = container.read(backendProvider);
        std::shared_ptr<DeviceController> device = container.read(deviceControllerProvider);
        std::shared_ptr<Clock> clock = container.read(clockProvider);
        co_await checkStatusWith(*api, api, *device, *clock, wait);
    } catch (...) {
        // Never fails: a client that cannot be made is one more failure to ignore.
    }
}

} // namespace pos
