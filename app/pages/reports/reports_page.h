#pragma once

#include "features/reports/report_data.h"
#include "utils/clock.h"
#include "utils/file_save.h"

#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QStackedLayout;

namespace pos {

class ActionRunner;
class ProviderContainer;
class ReportRangeNotifier;
class ReportView;
class ReportsHeaderCard;

// The reports route: the branch's report for the chosen period from the
// backend, with its period chips, a custom range and CSV export.
class ReportsPage : public QWidget {
    Q_OBJECT
public:
    struct Options {
        // Where exports may go: the user's documents and home folders
        // unless a test says otherwise.
        std::function<ExportFolders()> exportFolders;
    };
    explicit ReportsPage(ProviderContainer& container, Options options = {}, QWidget* parent = nullptr);
    ~ReportsPage() override;

private:
    void showReport(const ReportData& data);
    void pickRange();
    void exportShown();

    ProviderContainer& m_container;
    Options m_options;
    const Clock& m_clock;
    std::shared_ptr<ReportRangeNotifier> m_range;
    std::optional<ReportData> m_shown;
    QStackedLayout* m_stack;
    QLabel* m_message;
    ReportsHeaderCard* m_header;
    ReportView* m_view;
    ActionRunner* m_exporting;
    ActionRunner* m_picking;
};

} // namespace pos
