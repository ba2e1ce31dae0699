#pragma once

#include "models/purchase.h"
#include "widgets/cards/app_card.h"
#include "widgets/controls/option_picker.h"

#include <QList>
#include <functional>
#include <optional>

class QBoxLayout;
class QGridLayout;

namespace pos {

class PurchaseTable;
class SearchField;

// The searchable purchase orders table with its period and status pickers.
// Shows what it is given and reports the search text, the picks and row taps.
class PurchaseListCard : public AppCard {
    Q_OBJECT
public:
    struct Params {
        std::function<void(const QString&)> onSearch; // every change of the text
        std::function<void(const QString&)> onPeriod;
        std::function<void(const std::optional<QString>&)> onStock;
        std::function<void(const Purchase&)> onTap;
    };

    explicit PurchaseListCard(Params params, QWidget* parent = nullptr);

    void setContent(const QList<Purchase>& purchases, const std::optional<QString>& shownId, const QString& period,
        const std::optional<QString>& stock, const QString& message);

    PurchaseTable* table() const { return m_table; }
    bool toolbarOnOneLine() const { return m_oneLine; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange();

    SearchField* m_search;
    OptionPicker<QString>* m_period;
    OptionPicker<std::optional<QString>>* m_stock;
    QGridLayout* m_toolbar;
    PurchaseTable* m_table;
    bool m_oneLine = false;
    bool m_arranged = false;
};

} // namespace pos
