#pragma once

#include "models/supplier.h"
#include "widgets/cards/app_card.h"

#include <QList>
#include <functional>
#include <optional>

class QGridLayout;
class QLabel;

namespace pos {

class BusyButton;
class Pager;
class SearchField;
class SupplierTable;

// The searchable suppliers table with the add button and the footer that
// counts the rows. Shows what it is given and reports the search text, row
// taps and the add button.
class SupplierListCard : public AppCard {
    Q_OBJECT
public:
    struct Params {
        std::function<void(const QString&)> onSearch; // every change of the text
        std::function<void(const Supplier&)> onSelect;
        std::function<void()> onAdd;
    };

    explicit SupplierListCard(Params params, QWidget* parent = nullptr);

    void setContent(
        const QList<Supplier>& suppliers, qint64 total, const std::optional<QString>& selectedId, const QString& emptyText);

    SupplierTable* table() const { return m_table; }
    BusyButton* addButton() const { return m_add; }
    bool searchOnOneLine() const { return m_oneLine; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange();

    SearchField* m_search;
    BusyButton* m_add;
    QGridLayout* m_searchRow;
    SupplierTable* m_table;
    QLabel* m_footer;
    Pager* m_pager;
    bool m_oneLine = false;
    bool m_arranged = false;
};

} // namespace pos
