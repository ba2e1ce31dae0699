/*
 * Covers a report from server answer to file: ReportData::fromJson reads or refuses the JSON,
 * changeText words the change against the previous period, reportCsv turns the data into text, and
 * exportReport writes that text to a folder. Amounts are whole minor units throughout, so 150000
 * appears in the CSV as 1500.00. The parsing tests start from the complete sample answer and alter
 * one part; the CSV and export tests start from marchReport().
 */
#include "features/reports/report_csv.h"
#include "features/reports/report_data.h"
#include "report_samples.h"
#include "utils/record_format_exception.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "support/test_main.h"

using namespace pos;

namespace {

// A file that cannot be opened reads as empty, the same as an empty file, so the export tests
// check that saving succeeded before they rely on the content.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The comma in the branch name and the quote in "12\" pipes" are there to force CSV quoting.
// Channels are left empty, and tests that need them add their own.
ReportData marchReport()
{
    ReportData d;
    d.branchName = QStringLiteral("MG Road, Kochi");
    d.dateFrom = QDate(2025, 3, 1);
    d.dateTo = QDate(2025, 3, 31);
    // In order: orders, items, tax, sales, gross profit and average bill. The tax is negative to
    // show that the sign survives, and the average fits the rest: 150000 / 12 = 12500.
    d.totals = ReportTotals{12, 30, -250, 150000, 37500, 12500};
    d.categories = {{QStringLiteral("12\" pipes"), 100000}, {QStringLiteral("Tea"), 50000}};
    d.paymentModes = {{PaymentMethod::cash, 100000}, {PaymentMethod::upi, 50000}};
    return d;
}

} // namespace

class ReportDataTest : public QObject {
    Q_OBJECT

private slots:
    void readsTheAnswer()
    {
        Json json = test::reportJson();
        // Two forms of start are mixed: a full time with a zone, and a bare date, which has to
        // read as midnight.
        json["trend"] = {{"unit", "hour"},
            {"points",
                Json::array({{{"start", "2025-03-07T10:00:00.000Z"}, {"sales_minor", 700}},
                    {{"start", "2025-03-07"}, {"sales_minor", 0}}})}};
        json["branch_name"] = nullptr;
        // Codes are matched by case, so "UPI" is as unknown as "cheque" and both become other.
        // Amounts are replaced, not added: cash goes 1 then 4 and ends at 4, other goes 2 then 3
        // and ends at 3, each in the place where it first appeared.
        json["payment_modes"]
            = Json::array({{{"method", "cash"}, {"amount_minor", 1}}, {{"method", "cheque"}, {"amount_minor", 2}},
                {{"method", "UPI"}, {"amount_minor", 3}}, {{"method", "cash"}, {"amount_minor", 4}}});
        const ReportData d = ReportData::fromJson(json);
        QVERIFY(d.hourly);
        QCOMPARE(d.branchName, QString());
        QCOMPARE(d.dateFrom, QDate(2025, 3, 1));
        QCOMPARE(d.dateTo, QDate(2025, 3, 31));
        // The zone is dropped: 10:00 on the till's own clock.
        QCOMPARE(d.trend.at(0).start, QDateTime(QDate(2025, 3, 7), QTime(10, 0), Qt::LocalTime));
        QCOMPARE(d.trend.at(1).start, QDateTime(QDate(2025, 3, 7), QTime(0, 0), Qt::LocalTime));
        QCOMPARE(d.totals.salesMinor, 150000);
        QCOMPARE(d.previous.salesMinor, 120000);
        QCOMPARE(d.channels.at(0).netMinor, 150900);
        // A later "cash" replaces the earlier one in its place; unknown codes are "other".
        const QList<std::pair<PaymentMethod, qint64>> modes{{PaymentMethod::cash, 4}, {PaymentMethod::other, 3}};
        QCOMPARE(d.paymentModes, modes);

        // A missing unit is accepted and means not hourly, unlike the fields below whose absence
        // is refused.
        json["trend"].erase("unit");
        QVERIFY(!ReportData::fromJson(json).hourly);
    }

    // Each row names, as a JSON pointer, the one field taken out of an otherwise complete answer,
    // so a refusal can only come from that field.
    void refusesAnIncompleteAnswer_data()
    {
        QTest::addColumn<QString>("pointer");
        QTest::newRow("no trend") << "/trend";
        QTest::newRow("no date_to") << "/date_to";
        QTest::newRow("no previous") << "/previous";
        QTest::newRow("totals without subtotal_minor") << "/totals/subtotal_minor";
        QTest::newRow("previous without discount_minor") << "/previous/discount_minor";
        QTest::newRow("channel without net_minor") << "/channels/0/net_minor";
        QTest::newRow("no categories") << "/categories";
    }
    void refusesAnIncompleteAnswer()
    {
        QFETCH(QString, pointer);
        Json json = test::reportJson();
        const Json::json_pointer at(pointer.toStdString());
        // The parent pointer finds the object and back() gives the key to erase:
        // "/channels/0/net_minor" removes net_minor from the first channel, while "/trend" has the
        // whole document as its parent.
        json[at.parent_pointer()].erase(at.back());
        QVERIFY_THROWS_EXCEPTION(RecordFormatException, ReportData::fromJson(json));
    }

    // Digits in a string are not converted to a number, and a start that is no date is not
    // skipped; both refuse the whole report with the same exception as a missing field.
    void refusesAWrongType()
    {
        Json json = test::reportJson();
        json["totals"]["sales_minor"] = "150000";
        QVERIFY_THROWS_EXCEPTION(RecordFormatException, ReportData::fromJson(json));
        json = test::reportJson();
        json["trend"]["points"][0]["start"] = "soon";
        QVERIFY_THROWS_EXCEPTION(RecordFormatException, ReportData::fromJson(json));
    }

    // The change is (current - previous) / previous with one decimal: (150 - 120) / 120 gives
    // 25.0%, and (1 - 3) / 3 gives -66.7%. With a previous figure of zero or less there is no
    // meaningful percentage, so no text is returned.
    void changeTexts_data()
    {
        QTest::addColumn<qint64>("current");
        QTest::addColumn<qint64>("previous");
        QTest::addColumn<QString>("text");
        QTest::newRow("rise") << qint64(150) << qint64(120) << "25.0%";
        QTest::newRow("fall") << qint64(90) << qint64(120) << "-25.0%";
        QTest::newRow("nothing before") << qint64(5) << qint64(0) << QString();
        QTest::newRow("refunds before") << qint64(5) << qint64(-10) << QString();
        QTest::newRow("same") << qint64(7) << qint64(7) << "0.0%";
        QTest::newRow("one decimal") << qint64(1) << qint64(3) << "-66.7%";
    }
    void changeTexts()
    {
        QFETCH(qint64, current);
        QFETCH(qint64, previous);
        QFETCH(QString, text);
        // An absent result is turned into an empty text, which is what the rows without a
        // percentage expect.
        QCOMPARE(changeText(current, previous).value_or(QString()), text);
    }

    // Pins the whole layout, blank lines included: heading, totals, channels, categories and
    // payment modes. A field with a comma or a quote is wrapped in quotes and its inner quotes are
    // doubled.
    void csvText()
    {
        ReportData d = marchReport();
        // The figures agree with each other: 150000 less 1000 discount, with a tax of -250, gives
        // the net 148750, printed as 1487.50.
        d.channels = {{QStringLiteral("pos"), 12, 30, 150000, 1000, -250, 148750}};
        const QString expected = QStringLiteral("Report,\"MG Road, Kochi\",2025-03-01 to 2025-03-31\n"
                                                "\n"
                                                "Total sales,1500.00\n"
                                                "Gross profit,375.00\n"
                                                "Average bill value,125.00\n"
                                                "Tax collected,-2.50\n"
                                                "Orders,12\n"
                                                "Items sold,30\n"
                                                "\n"
                                                "Channel,Orders,Items sold,Sales amount,Discount,Tax,Net sales\n"
                                                "pos,12,30,1500.00,10.00,-2.50,1487.50\n"
                                                "\n"
                                                "Category,Sales\n"
                                                "\"12\"\" pipes\",1000.00\n"
                                                "Tea,500.00\n"
                                                "\n"
                                                "Payment mode,Amount\n"
                                                "Cash,1000.00\n"
                                                "UPI,500.00");
        QCOMPARE(reportCsv(d), expected);
    }

    void csvWithoutChannels()
    {
        const QString csv = reportCsv(marchReport());
        // With no channels the heading row stays and the blank line follows it directly, so the
        // sections keep their order.
        QVERIFY(csv.contains(QStringLiteral("Net sales\n\nCategory,Sales\n")));
        QVERIFY(!csv.endsWith(u'\n'));
    }

    // Server text never runs as a formula or splits a row; figures stay numbers.
    void csvGuardsServerText()
    {
        ReportData d = marchReport();
        d.branchName = QStringLiteral("=HYPERLINK(\"http://x\")");
        // The channel name gets a leading apostrophe, but -500 is printed as a bare -5.00 although
        // it starts with a minus: the guard is for text and would spoil a figure.
        d.channels = {{QStringLiteral("@pos"), 1, 1, -500, 0, 0, -500}};
        // A carriage return inside a name only needs quotes; at the start it needs the apostrophe
        // as well. Leading minus, plus and tab get the apostrophe without quotes.
        d.categories = {{QStringLiteral("Tea\rCoffee"), 1}, {QStringLiteral("\rcmd"), 2}, {QStringLiteral("-Sale"), 3},
            {QStringLiteral("+1"), 4}, {QStringLiteral("\tTab"), 5}};
        const QStringList rows = reportCsv(d).split(u'\n');
        // Splitting at line feeds alone keeps the carriage returns inside their rows. Rows 2 to 7
        // are the totals, 9 is the channel heading, 10 the single channel, and the categories
        // start at 13.
        QCOMPARE(rows.at(0), QStringLiteral("Report,\"'=HYPERLINK(\"\"http://x\"\")\",2025-03-01 to 2025-03-31"));
        QCOMPARE(rows.at(10), QStringLiteral("'@pos,1,1,-5.00,0.00,0.00,-5.00"));
        QCOMPARE(rows.at(13), QStringLiteral("\"Tea\rCoffee\",0.01"));
        QCOMPARE(rows.at(14), QStringLiteral("\"'\rcmd\",0.02"));
        QCOMPARE(rows.at(15), QStringLiteral("'-Sale,0.03"));
        QCOMPARE(rows.at(16), QStringLiteral("'+1,0.04"));
        QCOMPARE(rows.at(17), QStringLiteral("'\tTab,0.05"));
    }

    void exportsToTheDocumentsFolder()
    {
        QTemporaryDir docs;
        const ReportData d = marchReport();
        const ReportExportOutcome first = exportReport(docs.path(), d);
        // The name is built from the two dates alone, so exporting the same period twice meets the
        // same file.
        const QString path = docs.path() + QStringLiteral("/torv_report_20250301_20250331.csv");
        QVERIFY(first.saved);
        QCOMPARE(first.message, QStringLiteral("Saved to ") + path);
        QVERIFY(readAll(path).startsWith("Report,\"MG Road, Kochi\",2025-03-01 to 2025-03-31\n"));

        // The same period again replaces the file.
        ReportData later = d;
        later.totals.salesMinor = 1;
        QVERIFY(exportReport(docs.path(), later).saved);
        // The whole content is compared, which would show any rest of the earlier report, and the
        // folder listing below shows that no second file was made.
        QCOMPARE(readAll(path), reportCsv(later).toUtf8());
        QCOMPARE(QDir(docs.path()).entryList(QDir::Files), QStringList{QStringLiteral("torv_report_20250301_20250331.csv")});
    }

    // A machine without a documents folder: it is made, or, when there is
    // none or it cannot be made, the home folder takes the file.
    void exportsWithoutADocumentsFolder_data()
    {
        QTest::addColumn<QString>("documents"); // under the test's folder; "-" for none
        QTest::addColumn<QString>("savedIn");
        QTest::newRow("missing, made") << "home/Documents" << "home/Documents";
        QTest::newRow("unknown") << "-" << "home";
        QTest::newRow("cannot be made") << "home/file/Documents" << "home";
    }
    void exportsWithoutADocumentsFolder()
    {
        QFETCH(QString, documents);
        QFETCH(QString, savedIn);
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkdir(QStringLiteral("home")));
        // A plain file where a folder would be needed: "home/file/Documents" cannot be created
        // beneath it, whatever the user's rights.
        QFile blocker(root.filePath(QStringLiteral("home/file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // A null documents path stands for a machine that reports no such folder; the second path
        // is the fallback.
        const ExportFolders folders(
            documents == QLatin1String("-") ? QString() : root.filePath(documents), root.filePath(QStringLiteral("home")));
        const ReportExportOutcome outcome = exportReport(folders, marchReport());
        const QString path = root.filePath(savedIn) + QStringLiteral("/torv_report_20250301_20250331.csv");
        // Prints the outcome's detail when saving fails, since the message alone would not tell
        // the reason.
        QVERIFY2(outcome.saved, qPrintable(outcome.detail));
        QCOMPARE(outcome.message, QStringLiteral("Saved to ") + path);
        QVERIFY(readAll(path).startsWith("Report,"));
    }

    // A write that cannot finish changes nothing there: the earlier report
    // stays whole and no partial file is left beside it.
    void aFailedExportKeepsWhatWasThere()
    {
        QTemporaryDir docs;
        const ReportData d = marchReport();
        QVERIFY(exportReport(docs.path(), d).saved);
        const QString path = reportFilePath(docs.path(), d);
        const QByteArray before = readAll(path);
        // The new file cannot take the name's place (also for a superuser,
        // whom folder permissions do not stop): a folder holds it.
        QVERIFY(QFile::rename(path, path + QStringLiteral(".kept")));
        // The earlier report was moved aside, and this folder now has the exact name the export
        // wants, so the attempt fails when the finished file should take its place.
        QVERIFY(QDir(docs.path()).mkdir(QFileInfo(path).fileName()));
        const ReportExportOutcome failed = exportReport(docs.path(), d);
        QVERIFY(!failed.saved);
        QCOMPARE(failed.message, QStringLiteral("The report could not be saved on this device."));
        QVERIFY(QFileInfo(path).isDir());
        QCOMPARE(readAll(path + QStringLiteral(".kept")), before);
        // Only plain files are listed, so the blocking folder is left out, while a partial file
        // left by the failed export would appear beside the kept one.
        QCOMPARE(QDir(docs.path()).entryList(QDir::Files), QStringList{QFileInfo(path).fileName() + QStringLiteral(".kept")});

        // A documents folder that cannot be written, or none at all.
        for (const QString& folder : {docs.filePath(QStringLiteral("torv_report_20250301_20250331.csv.kept/sub")), QString()}) {
            // The first path lies beneath a plain file and cannot be made, the second is null.
            // With a single folder given there is no home folder to fall back on, so both fail
            // with the same message.
            const ReportExportOutcome outcome = exportReport(folder, d);
            QVERIFY(!outcome.saved);
            QCOMPARE(outcome.message, QStringLiteral("The report could not be saved on this device."));
        }
    }
};

POS_TEST_MAIN(ReportDataTest)
#include "report_data_test.moc"
