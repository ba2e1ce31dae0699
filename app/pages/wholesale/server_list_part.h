#pragma once

#include "features/wholesale/wholesale_providers.h"
#include "widgets/list/filter_chips.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

namespace pos {

class BackOfficeList;
class ProviderContainer;
struct BackOfficeRow;
template <class T, class Key>
class ListModel;

// The list side of a back-office page over a server list: the search and
// the optional status chips, the table in its state pane, the list of the
// search and status chosen followed, and the row shown beside it (the one
// chosen while it is listed, else the first).
class ServerListPart final : public QObject {
    Q_OBJECT
public:
    struct Params {
        QString searchName; // the search field's object name
        QString searchHint;
        QList<FilterChips::Option> chips{}; // none: no chips
        QString tableName;
        QString noun;
        QString emptyText;
        std::function<const Provider<FetchNotifier<QList<Json>>>&(const StatusQuery&)> list;
        std::function<BackOfficeRow(const Json&)> row;
        // The row shown, after each list and each choice.
        std::function<void(const std::optional<Json>&)> onShown;
    };

    ServerListPart(QWidget* page, ProviderContainer& container, Params params);

    // The search and the chips, above the list.
    QWidget* filters() const { return m_filters; }
    BackOfficeList* card() const { return m_listCard; }
    StatusQuery key() const { return {m_status, m_query}; }
    std::optional<QString> shownId() const { return m_shownId; }
    std::optional<QString> chosenId() const { return m_chosenId; }
    // Shows this row once it is listed.
    void choose(const QString& id) { m_chosenId = id; }

    // Follows the list of the present search and status.
    void follow();
    // Reads that list again.
    void refresh();

private:
    void showList(const AsyncState<QList<Json>>& state);

    ProviderContainer& m_container;
    Params m_params;
    std::optional<QString> m_status;
    QString m_query;
    std::optional<QString> m_chosenId;
    std::optional<QString> m_shownId;
    QWidget* m_filters;
    FilterChips* m_chips = nullptr;
    ListModel<BackOfficeRow, QString>* m_model;
    BackOfficeList* m_listCard;
    QPointer<QObject> m_listHold;
};

} // namespace pos
