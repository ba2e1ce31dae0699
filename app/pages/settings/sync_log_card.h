#pragma once

#include "features/sync/sync_log.h"

#include <QColor>
#include <QCoroTask>
#include <QWidget>
#include <functional>

class QLabel;
class QVBoxLayout;

namespace pos {

class ActionRunner;
class FilterChips;
class ProviderContainer;

// Opens a bill of this till for reprinting, in the context's window.
using BillReprint = std::function<QCoro::Task<void>(QWidget* context, QString invoiceNumber)>;

// The bills of the last 90 days and what became of their upload, narrowed
// to all, the waiting or the refused, each with "Reprint".
class SyncLogCard : public QWidget {
    Q_OBJECT
public:
    // Without `reprint` the rows offer no reprint.
    SyncLogCard(ProviderContainer& container, BillReprint reprint, QWidget* parent = nullptr);

    struct Counts {
        int all = 0;
        int waiting = 0;
        int notAccepted = 0;
        bool operator==(const Counts&) const = default;
    };
    struct StatusLook {
        QString label;
        QColor color;
    };

    static Counts counts(const QList<SyncLogRow>& rows);
    // "All · 3", in the order all, waiting, not accepted.
    static QStringList chipLabels(const Counts& counts);
    // "Saved 5 Mar, 9:05 AM · sent …", as the row's status has it.
    static QString detailLine(const SyncLogRow& row);
    static StatusLook statusLook(const QString& status);

    SyncLogFilter filter() const { return m_filter; }

private:
    void showLog(const QList<SyncLogRow>& rows, bool delivered);
    void refill();
    QWidget* rowOf(const SyncLogRow& row);

    BillReprint m_reprint;
    SyncLogFilter m_filter = SyncLogFilter::all;
    QList<SyncLogRow> m_rows;
    bool m_delivered = false;
    FilterChips* m_chips = nullptr;
    QWidget* m_scroll = nullptr;
    QWidget* m_list = nullptr;
    QVBoxLayout* m_listColumn = nullptr;
    QLabel* m_empty = nullptr;
    ActionRunner* m_reprinting = nullptr;
};

} // namespace pos
