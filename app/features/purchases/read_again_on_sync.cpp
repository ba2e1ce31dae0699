/*
 * Remembers the terminal row's last sync time and calls back when a loaded row brings a different
 * one. The outer optional says whether a row state has been seen at all, the inner one whether it
 * had a sync time.
 */
#include "features/purchases/read_again_on_sync.h"

#include <QDateTime>
#include <memory>
#include <optional>

namespace pos {

namespace {

// The caller must check that the state has a value, since it is dereferenced here. No row and a
// row never synced both give none.
std::optional<QDateTime> lastSyncOfRow(const TerminalConfigNotifier& terminal)
{
    const auto& row = *terminal.state().value;
    return row ? row->lastSyncAt : std::nullopt;
}

} // namespace

void readAgainOnNewSync(QObject* owner, TerminalConfigNotifier* terminal, std::function<void()> readAgain)
{
    // The last known row counts while the row reloads.
    auto seen = std::make_shared<std::optional<std::optional<QDateTime>>>();
    if (terminal->state().value) {
        *seen = lastSyncOfRow(*terminal);
    }
    QObject::connect(terminal, &Notifier::changed, owner, [terminal, seen, readAgain = std::move(readAgain)] {
        if (!terminal->state().value) {
            return;
        }
        const std::optional<QDateTime> at = lastSyncOfRow(*terminal);
        if (*seen && **seen == at) {
            return;
        }
        // Noted before the new time is stored, because the first time seen only sets the baseline.
        const bool first = !seen->has_value();
        *seen = at;
        if (!first) {
            readAgain();
        }
    });
}

} // namespace pos
