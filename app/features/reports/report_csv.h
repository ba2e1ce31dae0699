#pragma once

#include "features/reports/report_data.h"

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

// Writes the report into the documents folder whole or not at all: a failed
// write leaves an earlier file of the same period as it was. An empty folder
// (the platform gave none) fails.
ReportExportOutcome exportReport(const QString& documentsFolder, const ReportData& data);
// The same on a worker, so a large report does not hold the screen.
QCoro::Task<ReportExportOutcome> exportReportInBackground(QString documentsFolder, ReportData data);

} // namespace pos
