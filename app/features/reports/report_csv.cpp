/*
 * Writes a report as CSV and saves it in the export folder. exportReport() finds the folder,
 * builds the path and text, and hands both to the atomic save; the background variant runs that
 * same function on the work pool. Failures to find a folder or to save come back in the outcome,
 * with a fixed sentence for the page and the particulars for the log.
 */
#include "features/reports/report_csv.h"

#include "utils/csv_writer.h"
#include "utils/work_pool.h"

namespace pos {

QString reportCsv(const ReportData& data)
{
    // Amounts and counts are both qint64, so the cell kind is chosen here: sent through count, an
    // amount would be written as a plain number of paise.
    const auto money = [](qint64 paise) { return CsvCell::money(paise); };
    const auto count = [](qint64 value) { return CsvCell::count(value); };
    const ReportTotals& t = data.totals;
    CsvWriter csv;
    csv.row({"Report", data.branchName,
        data.dateFrom.toString(Qt::ISODate) + QStringLiteral(" to ") + data.dateTo.toString(Qt::ISODate)});
    // An empty row parts the blocks, since each has its own set of columns.
    csv.emptyRow();
    csv.row({"Total sales", money(t.salesMinor)});
    csv.row({"Gross profit", money(t.grossProfitMinor)});
    csv.row({"Average bill value", money(t.avgBillMinor)});
    csv.row({"Tax collected", money(t.taxMinor)});
    csv.row({"Orders", count(t.orders)});
    csv.row({"Items sold", count(t.items)});
    csv.emptyRow();
    csv.row({"Channel", "Orders", "Items sold", "Sales amount", "Discount", "Tax", "Net sales"});
    for (const ChannelRow& c : data.channels) {
        // The server's net, as received: the page works its own out.
        csv.row({c.channel, count(c.orders), count(c.items), money(c.subtotalMinor), money(c.discountMinor), money(c.taxMinor),
            money(c.netMinor)});
    }
    csv.emptyRow();
    csv.row({"Category", "Sales"});
    for (const CategorySale& c : data.categories) {
        csv.row({c.name, money(c.amountMinor)});
    }
    csv.emptyRow();
    csv.row({"Payment mode", "Amount"});
    // The parser has already merged repeated methods, so a method gets one row.
    for (const auto& [method, amount] : data.paymentModes) {
        csv.row({label(method), money(amount)});
    }
    return csv.text();
}

QString reportFilePath(const QString& documentsFolder, const ReportData& data)
{
    // The name depends only on the two days, so exporting the same period again replaces its
    // earlier file. Reports of different branches for one period share the name too.
    const QString pattern = QStringLiteral("yyyyMMdd");
    return documentsFolder + QStringLiteral("/torv_report_") + data.dateFrom.toString(pattern) + u'_'
        + data.dateTo.toString(pattern) + QStringLiteral(".csv");
}

ReportExportOutcome exportReport(const ExportFolders& folders, const ReportData& data)
{
    const QString failed = QStringLiteral("The report could not be saved on this device.");
    const QString folder = exportFolder(folders);
    if (folder.isEmpty()) {
        return {false, failed, QStringLiteral("No documents or home folder to write in: ") + folders.documents};
    }
    const QString path = reportFilePath(folder, data);
    if (const auto error = saveFileAtomically(path, reportCsv(data).toUtf8())) {
        return {false, failed, error->detail};
    }
    return {true, QStringLiteral("Saved to ") + path, {}};
}

QCoro::Task<ReportExportOutcome> exportReportInBackground(ExportFolders folders, ReportData data)
{
    // The job owns the folders and the report, because it runs on another thread and must not
    // refer to anything of the caller's. Both are moved in, which spares a second copy of a large
    // report.
    const auto job = [where = std::move(folders), report = std::move(data)] { return exportReport(where, report); };
    QCoro::Task<ReportExportOutcome> exporting = WorkPool::interactive().run(job);
    ReportExportOutcome outcome = co_await std::move(exporting);
    co_return outcome;
}

} // namespace pos
