#include "widgets/seams/list_model_base.h"

#include <algorithm>

namespace pos {

namespace {

int runsOf(const std::vector<int>& map)
{
    int runs = 0;
    for (std::size_t i = 0; i < map.size(); ++i) {
        if (map[i] < 0 && (i == 0 || map[i - 1] >= 0)) {
            ++runs;
        }
    }
    return runs;
}

// Which entries of a sequence of distinct values form a longest increasing
// subsequence: those stay put, the others move.
std::vector<bool> longestIncreasing(const std::vector<int>& values)
{
    const int n = int(values.size());
    std::vector<int> tails; // index into values of the smallest tail per length
    std::vector<int> previous(n, -1);
    for (int i = 0; i < n; ++i) {
        auto at = std::lower_bound(tails.begin(), tails.end(), values[i], [&values](int t, int v) { return values[t] < v; });
        if (at != tails.begin()) {
            previous[i] = *(at - 1);
        }
        if (at == tails.end()) {
            tails.push_back(i);
        } else {
            *at = i;
        }
    }
    std::vector<bool> in(n, false);
    for (int i = tails.empty() ? -1 : tails.back(); i >= 0; i = previous[i]) {
        in[i] = true;
    }
    return in;
}

} // namespace

void ListModelBase::resetToIncoming()
{
    beginResetModel();
    adoptIncoming();
    endResetModel();
}

void ListModelBase::apply(const std::vector<int>& oldToNew, const std::vector<int>& newToOld)
{
    if (runsOf(oldToNew) + runsOf(newToOld) > maxRuns) {
        resetToIncoming();
        return;
    }

    // Removals from the bottom, so the rows above keep their numbers.
    for (int i = int(oldToNew.size()) - 1; i >= 0;) {
        if (oldToNew[i] >= 0) {
            --i;
            continue;
        }
        const int last = i;
        while (i >= 0 && oldToNew[i] < 0) {
            --i;
        }
        beginRemoveRows({}, i + 1, last);
        eraseRows(i + 1, last - i);
        endRemoveRows();
    }

    // The rows left, by the new row each will be.
    std::vector<int> current;
    current.reserve(oldToNew.size());
    for (int to : oldToNew) {
        if (to >= 0) {
            current.push_back(to);
        }
    }
    reorder(current);

    // The rows left are in new order now; new rows go into the gaps, top down.
    const int newCount = int(newToOld.size());
    for (int i = 0; i < newCount;) {
        if (newToOld[i] >= 0) {
            ++i;
            continue;
        }
        const int first = i;
        while (i < newCount && newToOld[i] < 0) {
            ++i;
        }
        beginInsertRows({}, first, i - 1);
        insertIncoming(first, i - first);
        endInsertRows();
    }

    std::vector<bool> changed(newCount, false);
    for (int i = 0; i < newCount; ++i) {
        changed[i] = newToOld[i] >= 0 && differsFromIncoming(i);
    }
    adoptIncoming();
    const int lastColumn = columnCount() - 1;
    for (int i = 0; i < newCount;) {
        if (!changed[i]) {
            ++i;
            continue;
        }
        const int first = i;
        while (i < newCount && changed[i]) {
            ++i;
        }
        if (lastColumn >= 0) {
            emit dataChanged(index(first, 0), index(i - 1, lastColumn));
        }
    }
}

void ListModelBase::reorder(std::vector<int>& current)
{
    const int n = int(current.size());
    const std::vector<bool> stays = longestIncreasing(current);
    const int moves = int(std::count(stays.begin(), stays.end(), false));
    if (moves == 0) {
        return;
    }

    // The rank of each row's new number among the rows left.
    std::vector<int> sorted = current;
    std::sort(sorted.begin(), sorted.end());
    const auto rankOf = [&sorted](int to) { return int(std::lower_bound(sorted.begin(), sorted.end(), to) - sorted.begin()); };

    if (moves > maxMoves) {
        // A re-sort: one layout change, with the views' remembered rows
        // (selection, current row) carried to where their rows went.
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        const QModelIndexList before = persistentIndexList();
        QModelIndexList after;
        after.reserve(before.size());
        for (const QModelIndex& p : before) {
            after.append(index(rankOf(current[p.row()]), p.column()));
        }
        std::vector<int> order(n);
        for (int k = 0; k < n; ++k) {
            order[k] = rankOf(current[k]);
        }
        permuteRows(order);
        changePersistentIndexList(before, after);
        std::sort(current.begin(), current.end());
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
        return;
    }

    // Each row out of place goes right after the row that precedes it in the
    // new order; taken in new order, that row is already where it belongs.
    std::vector<int> movers;
    for (int k = 0; k < n; ++k) {
        if (!stays[k]) {
            movers.push_back(current[k]);
        }
    }
    std::sort(movers.begin(), movers.end());
    for (int to : movers) {
        const int rank = rankOf(to);
        const int from = int(std::find(current.begin(), current.end(), to) - current.begin());
        const int before = rank == 0 ? 0 : int(std::find(current.begin(), current.end(), sorted[rank - 1]) - current.begin()) + 1;
        if (from == before) {
            continue;
        }
        const int landing = from < before ? before - 1 : before;
        beginMoveRows({}, from, from, {}, before);
        moveRow(from, landing);
        if (from < landing) {
            std::rotate(current.begin() + from, current.begin() + from + 1, current.begin() + landing + 1);
        } else {
            std::rotate(current.begin() + landing, current.begin() + from, current.begin() + from + 1);
        }
        endMoveRows();
    }
}

} // namespace pos
