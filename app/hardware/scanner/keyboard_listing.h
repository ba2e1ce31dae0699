#pragma once

#include "utils/clock.h"

#include <QCoroTask>
#include <QString>
#include <chrono>
#include <memory>

namespace pos {

// Lists the keyboard-class devices present as JSON: an array of objects
// {"name", "desc", "id"} (or one object, or nothing), the id holding the
// USB vendor and product ids. Fails with a text for the device log.
class KeyboardListing {
public:
    virtual ~KeyboardListing() = default;
    virtual QCoro::Task<QString> list() = 0;
    // What a failure's text begins with, naming what was asked.
    virtual QString errorPrefix() const = 0;
};

// How long a listing may take.
inline constexpr std::chrono::milliseconds keyboardListingLimit{25'000};

// Asks Windows through a PowerShell script (Windows only).
class PowerShellKeyboardListing final : public KeyboardListing {
public:
    explicit PowerShellKeyboardListing(const Clock& clock, std::chrono::milliseconds limit = keyboardListingLimit);
    QCoro::Task<QString> list() override;
    QString errorPrefix() const override { return QStringLiteral("Asking Windows (PowerShell) for keyboards: "); }

    // The script, seven lines each ended by a line feed.
    static QString script();

private:
    const Clock& m_clock;
    std::chrono::milliseconds m_limit;
};

// Reads the kernel's input device list (/proc/bus/input/devices).
class LinuxKeyboardListing final : public KeyboardListing {
public:
    explicit LinuxKeyboardListing(QString devicesFile = QStringLiteral("/proc/bus/input/devices"));
    QCoro::Task<QString> list() override;
    QString errorPrefix() const override { return QStringLiteral("Asking Linux for keyboards: "); }

private:
    QString m_file;
};

// The listing of the platform the program runs on.
std::shared_ptr<KeyboardListing> platformKeyboardListing(const Clock& clock);

} // namespace pos
