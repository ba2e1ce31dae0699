#pragma once

#include "features/reports/report_data.h"
#include "utils/file_save.h"

#include <QCoroTask>
#include <QString>

namespace pos {

// The report as CSV text for a spreadsheet: the period's figures, then the
// channels, categories and payment modes. The trend and the previous
// period are not written.
QString reportCsv(const ReportData& data);

// "<folder>/torv_report_20250301_20250331.csv"; "/" on every platform.
QString reportFilePath(const QString& documentsFolder, const ReportData& data);

// What the page says after an export.
struct ReportExportOutcome {
    bool saved = false;
    QString message;
    // For the device log when not saved.
    QString detail;
};

// Writes the report into the export folder (exportFolder) whole or not at
// all: a failed write leaves an earlier file of the same period as it was.
// No folder to write in fails.
ReportExportOutcome exportReport(const ExportFolders& folders, const ReportData& data);
// The same on a worker, so a large report does not hold the screen.
QCoro::Task<ReportExportOutcome> exportReportInBackground(ExportFolders folders, ReportData data);

} // namespace pos
