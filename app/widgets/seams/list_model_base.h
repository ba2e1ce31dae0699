#pragma once

#include <QAbstractTableModel>
#include <vector>

namespace pos {

// The row-level half of ListModel: given where each old row goes and where
// each new row comes from, it tells the views about just the rows that
// changed (removed, moved, inserted, changed), so they keep their scroll and
// selection. The stored rows follow each step through the hooks.
class ListModelBase : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // A change touching more separate places than this resets the views
    // instead: a view redraws whole at that size anyway.
    static constexpr int maxRuns = 100;
    // More rows out of place than this become one layout change.
    static constexpr int maxMoves = 50;

protected:
    // oldToNew[i]: the new row of old row i, -1 when it goes; newToOld[j]:
    // the old row of new row j, -1 when it is new. Both must be consistent.
    void apply(const std::vector<int>& oldToNew, const std::vector<int>& newToOld);
    // Replaces everything with the incoming rows.
    void resetToIncoming();

    virtual void eraseRows(int first, int count) = 0;
    // Moves one stored row so it ends at `to` (counted after taking it out).
    virtual void moveRow(int from, int to) = 0;
    // Stored row k becomes stored row order[k].
    virtual void permuteRows(const std::vector<int>& order) = 0;
    // Inserts incoming rows [first, first + count) at stored row first.
    virtual void insertIncoming(int first, int count) = 0;
    // Whether stored row i differs from incoming row i (same order by then).
    virtual bool differsFromIncoming(int row) const = 0;
    virtual void adoptIncoming() = 0;

private:
    void reorder(std::vector<int>& current);
};

} // namespace pos
