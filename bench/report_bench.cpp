// The CSV of a large report (20,000 categories, 200 channels) and its
// write into a folder, as one export does it.
#include "features/reports/report_csv.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

using namespace pos;

// The exit status follows the save alone: 0 when the export reports saved, 1 otherwise. The 100 ms
// limit is only printed, so a slow run still succeeds.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ReportData d;
    d.branchName = QStringLiteral("MG Road, Kochi");
    d.dateFrom = QDate(2025, 3, 1);
    d.dateTo = QDate(2025, 3, 31);
    for (int i = 0; i < 20000; ++i) {
        // Every tenth name needs quoting, every hundredth the formula guard.
        const QString name = i % 100 == 0 ? QStringLiteral("=Category %1").arg(i)
            : i % 10 == 0                 ? QStringLiteral("Category, %1").arg(i)
                                          : QStringLiteral("Category %1").arg(i);
        // Amounts cross zero so the text holds negative figures too: category 36 gets 4932 - 5000
        // = -68 and category 37 gets 69.
        d.categories.append({name, qint64(i) * 137 - 5000});
    }
    for (int i = 0; i < 200; ++i) {
        // The figures of a channel agree with each other: for i = 2 they hold 20000, 200 and -100,
        // and the last is 20000 - 200 - 100 = 19700.
        d.channels.append({QStringLiteral("channel_%1").arg(i), i, i * 3, i * 10000, i * 100, -i * 50, i * 9850});
    }
    d.paymentModes = {{PaymentMethod::cash, 1}, {PaymentMethod::upi, 2}};

    QTemporaryDir dir;
    QElapsedTimer t;
    t.start();
    const QString csv = reportCsv(d);
    const qint64 textMs = t.elapsed();
    const ReportExportOutcome outcome = exportReport(dir.path(), d);
    // The timer keeps running across both steps, so the text's time is subtracted to leave the
    // export's own span.
    const qint64 exportMs = t.elapsed() - textMs;
    std::printf("report csv: %lld ms for the text alone (%lld bytes); %lld ms for the text and its write (%s); limit 100 ms\n",
        static_cast<long long>(textMs), static_cast<long long>(csv.toUtf8().size()), static_cast<long long>(exportMs),
        outcome.saved ? "saved" : "not saved");
    return outcome.saved ? 0 : 1;
}
