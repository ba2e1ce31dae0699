#pragma once

#include <QCoroTask>
#include <chrono>

namespace pos {

class BackendApi;
class Clock;
class DeviceController;
class ProviderContainer;

inline constexpr std::chrono::milliseconds kLoginStatusWait{4000};
inline constexpr std::chrono::milliseconds kTimerStatusWait{8000};

// Asks the backend for this terminal and waits at most `wait`: an answer in
// time ends a block. Never fails; an error answer has already been reported
// to the DeviceController by the client. The request is not cancelled at the
// time limit; its late result is ignored, and the caller keeps `api` until it
// comes.
QCoro::Task<void> checkTerminalStatus(
    BackendApi& api, DeviceController& device, const Clock& clock, std::chrono::milliseconds wait = kLoginStatusWait);
// The same with the container's backend, device controller and clock; the
// client is kept until a late answer comes, also past the container.
QCoro::Task<void> checkTerminalStatus(ProviderContainer& container, std::chrono::milliseconds wait = kLoginStatusWait);

} // namespace pos
