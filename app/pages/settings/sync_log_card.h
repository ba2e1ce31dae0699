#pragma once

#include "features/sync/sync_log.h"

#include <QColor>
#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;
class QVBoxLayout;

namespace pos {

class ActionRunner;
class Binding;
class FilterChips;
class Pager;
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

    using Counts = SyncLogCounts;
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
    int page() const { return m_page; }

private:
    // Follows the page of the filter shown; the counts stay meanwhile.
    void follow();
    void showLog(const SyncLogPage& page, bool delivered);
    void refill();
    QWidget* rowOf(const SyncLogRow& row);

    ProviderContainer& m_container;
    BillReprint m_reprint;
    SyncLogFilter m_filter = SyncLogFilter::all;
    int m_page = 0;
    QList<SyncLogRow> m_rows;
    Counts m_counts;
    bool m_delivered = false;
    QPointer<Binding> m_binding;
    Pager* m_pager = nullptr;
    FilterChips* m_chips = nullptr;
    QWidget* m_scroll = nullptr;
    QWidget* m_list = nullptr;
    QVBoxLayout* m_listColumn = nullptr;
    QLabel* m_empty = nullptr;
    ActionRunner* m_reprinting = nullptr;
};

} // namespace pos
