/*
 * Checks which printer is picked for receipts and which for labels, given a list of printers and a
 * saved id. The rows of picks_data() fix the order of the rules: a saved id decides alone, then a
 * name that suits the kind, then the default printer, then the first in the list. Printers that
 * write files or faxes are passed over unless saved. hasPrinter() checks separately when a status
 * counts as having a printer.
 */
#include "hardware/printer/printer_choice.h"
#include "hardware/printer/printing_gateway.h"

#include <QTest>

#include "support/test_main.h"

using namespace pos;

namespace {

using Printers = std::vector<PrinterDevice>;

// The id is the name with "id:" in front, so a row can write a saved id by hand.
PrinterDevice printer(QString name, bool isDefault = false)
{
    return PrinterDevice{name, QStringLiteral("id:") + name, isDefault};
}

} // namespace

class PrinterChoiceTest : public QObject {
    Q_OBJECT

private slots:
    void picks_data()
    {
        QTest::addColumn<Printers>("printers");
        QTest::addColumn<QString>("savedId");
        QTest::addColumn<QString>("receipt"); // name picked, empty for none
        QTest::addColumn<QString>("label");

        // The default is a PDF writer and an office printer stands before the two special ones, so
        // neither the default flag nor the order can explain the picks.
        const Printers shop{printer("Microsoft Print to PDF", true), printer("Fax"), printer("HP Office", false),
            printer("EPSON POS-80 Series"), printer("TSC TE244")};
        QTest::newRow("kind by name") << shop << ""
                                      << "EPSON POS-80 Series"
                                      << "TSC TE244";
        QTest::newRow("saved id") << shop << "id:HP Office"
                                  << "HP Office"
                                  << "HP Office";
        // A saved printer that is gone gives no pick at all; falling back would send the job to a
        // printer nobody chose.
        QTest::newRow("saved id gone") << shop << "id:Old Printer"
                                       << ""
                                       << "";
        // The same fax is passed over in the first row: the filter applies only when nothing is
        // saved.
        QTest::newRow("saved id of a file printer") << shop << "id:Fax"
                                                    << "Fax"
                                                    << "Fax";
        // Two printers are marked default; the PDF writer is left out first, so "Brother HL"
        // remains.
        const Printers office{printer("Save to PDF", true), printer("Brother HL", true), printer("Canon", false)};
        QTest::newRow("default office printer for both") << office << ""
                                                         << "Brother HL"
                                                         << "Brother HL";
        const Printers noDefault{printer("Canon"), printer("Brother HL")};
        QTest::newRow("first without a default") << noDefault << ""
                                                 << "Canon"
                                                 << "Canon";
        // Being the default does not help a file printer, so the result is none.
        const Printers files{printer("CUPS-PDF", true), printer("OneNote for Windows 10")};
        QTest::newRow("only file printers") << files << ""
                                            << ""
                                            << "";
        QTest::newRow("none listed") << Printers{} << ""
                                     << ""
                                     << "";
        // The name suits both kinds and beats the default "Office" for each.
        const Printers both{printer("Office", true), printer("Thermal Label 4x6")};
        QTest::newRow("thermal label counts as both") << both << ""
                                                      << "Thermal Label 4x6"
                                                      << "Thermal Label 4x6";
        // "tsc" in small letters is still known as a label printer.
        const Printers caseMix{printer("Office", true), printer("tsc da210"), printer("Receipt RP3160")};
        QTest::newRow("any letter case") << caseMix << ""
                                         << "Receipt RP3160"
                                         << "tsc da210";
    }
    void picks()
    {
        QFETCH(Printers, printers);
        QFETCH(QString, savedId);
        QFETCH(QString, receipt);
        QFETCH(QString, label);
        const auto r = pickReceiptPrinter(printers, savedId);
        const auto l = pickLabelPrinter(printers, savedId);
        // No pick is turned into an empty string, which is how the table writes it.
        QCOMPARE(r ? r->name : QString(), receipt);
        QCOMPARE(l ? l->name : QString(), label);
    }

    void hasPrinter()
    {
        // A service that cannot list printers still counts, as its dialog may offer one. Once
        // listing was possible, an empty list means none, with or without an error text.
        QVERIFY((PrinterStatus{false, {}, std::nullopt}).hasPrinter());
        QVERIFY(!(PrinterStatus{true, {}, std::nullopt}).hasPrinter());
        QVERIFY(!(PrinterStatus{true, {}, QStringLiteral("down")}).hasPrinter());
        QVERIFY((PrinterStatus{true, {printer("A")}, std::nullopt}).hasPrinter());
    }
};

POS_TEST_GUILESS_MAIN(PrinterChoiceTest)
#include "printer_choice_test.moc"
