#pragma once

#include "widgets/cards/app_card.h"

#include <QList>
#include <functional>
#include <optional>

class QGridLayout;
class QPushButton;

namespace pos {

class FlowLayout;

// The reports page's header: title, the date box, the period chips and
// the export button. Wide, all in one row; narrower, the controls wrap
// under the title.
class ReportsHeaderCard : public AppCard {
    Q_OBJECT
public:
    struct Params {
        QString rangeText;
        std::optional<int> chip;
        std::function<void(int)> onChip;
        std::function<void()> onPickRange;
        std::function<void()> onExport;
    };
    explicit ReportsHeaderCard(Params params, QWidget* parent = nullptr);

    void setRange(const QString& rangeText, std::optional<int> chip);
    QPushButton* exportButton() const { return m_export; }
    bool isOneRow() const { return m_oneRow; }

    static const QStringList& chipLabels();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange();
    void paintChips();

    Params m_params;
    QWidget* m_title;
    QWidget* m_controls;
    QPushButton* m_dateBox;
    QList<QPushButton*> m_chips;
    QPushButton* m_export;
    QGridLayout* m_grid;
    bool m_oneRow = true;
    bool m_arranged = false;
};

} // namespace pos
