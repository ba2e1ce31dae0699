#pragma once

#include "core/db/tables/hardware_events.h"
#include "core/providers/async_state.h"
#include "core/providers/provider_container.h"

#include <QDateTime>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <vector>

class QScrollArea;
class QVBoxLayout;

namespace pos {

class ActionRunner;
class RangeToggle;

// The device log of this till, everything or problems only, with "Copy
// log" and "Save log file" so the shop can send it to whoever supports the
// till. The export always holds every row.
class DeviceLogPanel : public QWidget {
    Q_OBJECT
public:
    explicit DeviceLogPanel(ProviderContainer& container, QWidget* parent = nullptr);

    // The sentence the list shows instead of rows, if any.
    static QString emptyText(bool problemsOnly);
    // The time under a row's message, e.g. "2 Mar, 9:05:01 AM".
    static QString rowTime(const QDateTime& at);

    // What the message bar says after a save.
    static QString savedText(const QString& path);
    static QString notSavedText();

    static constexpr int maxListHeight = 420;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showRows(const AsyncState<std::vector<HardwareEventRow>>& state);
    void fitList(QScrollArea* list);
    void copy();
    void save();

    ProviderContainer& m_container;
    ActionRunner* m_runner;
    RangeToggle* m_choice;
    QVBoxLayout* m_column;
    QPointer<QWidget> m_list;
    // Rows whose detail is open; kept across new lists.
    QSet<qint64> m_expanded;
};

} // namespace pos
