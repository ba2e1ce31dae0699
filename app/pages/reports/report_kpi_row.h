#pragma once

#include "pages/reports/report_view_rules.h"

#include <QWidget>

namespace pos {

// The KPI tiles, wrapping 16 apart: five, three, two or one to a row by
// the width, each 124 high.
class ReportKpiRow : public QWidget {
    Q_OBJECT
public:
    explicit ReportKpiRow(const QList<ReportKpi>& kpis, QWidget* parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override { return {1100, heightForWidth(1100)}; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    QList<QWidget*> m_tiles;
};

} // namespace pos
