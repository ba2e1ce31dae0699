/*
 * Checks the rules behind the receipt printer settings as plain functions: values go in, and
 * texts, choices or a changed set-up come out, with no window, database or printer involved. The
 * tests share no state. Picker results are flattened to "key = label" strings, so one comparison
 * covers the entries, their order, their keys and their wording. Several cases tell apart states
 * that look alike, such as a list that is still loading, one that is empty and one that failed.
 */
#include "pages/settings/printer_picker_rules.h"
#include "pages/settings/receipt_panel_rules.h"
#include "pages/settings/receipt_test_bill.h"

#include <QTest>

#include "support/test_main.h"

using namespace pos;

// QtTest keeps table values in variants, so the type must be known to the meta-type system before
// charsChoices_data() makes a column of it. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(pos::ReceiptPaper)

namespace {

// An entry with an empty key, such as the automatic one, comes out starting with " = ".
QStringList receiptPanelRulesLabelsOf(const std::vector<PickerEntry>& entries)
{
    QStringList out;
    for (const PickerEntry& e : entries) {
        out << e.key + QStringLiteral(" = ") + e.label;
    }
    return out;
}

// A listing that succeeded; a default PrinterStatus is treated as one that did not.
PrinterStatus receiptPanelRulesListed(std::vector<PrinterDevice> printers) { return PrinterStatus{true, std::move(printers), std::nullopt}; }

} // namespace

class ReceiptPanelRulesTest : public QObject {
    Q_OBJECT

private slots:
    // The paper's usual width comes first, with its number in brackets, and is not offered a
    // second time: on 58 mm the usual is 32, so 42 and 48 remain.
    void charsChoices_data()
    {
        QTest::addColumn<ReceiptPaper>("paper");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("58 mm") << ReceiptPaper::mm58 << QStringList{"Usual (32)", "42", "48"};
        QTest::newRow("80 mm") << ReceiptPaper::mm80 << QStringList{"Usual (48)", "32", "42"};
    }
    void charsChoices()
    {
        QFETCH(ReceiptPaper, paper);
        QFETCH(QStringList, labels);
        QStringList got;
        for (const ReceiptCharsChoice& c : receiptCharsChoices(paper)) {
            got << c.label;
        }
        QCOMPARE(got, labels);
        // The usual choice is stored as 0 and not as 32 or 48, so it keeps its meaning when the
        // paper changes.
        QCOMPARE(receiptCharsChoices(paper).front().value, 0);
    }

    void charsSelected()
    {
        ReceiptPrinterSetup s;
        s.paper = ReceiptPaper::mm80;
        s.chars = 48; // the usual, stored as a number
        // 48 is what 80 mm paper uses anyway, so the picker shows the usual entry instead of
        // looking for a 48 that is not in its list.
        QCOMPARE(receiptCharsSelected(s), 0);
        s.chars = 42;
        QCOMPARE(receiptCharsSelected(s), 42);
        s.chars = 0;
        QCOMPARE(receiptCharsSelected(s), 0);
    }

    // A4 forces the driver and the usual characters.
    void paperChange()
    {
        ReceiptPrinterSetup s;
        s.connection = ReceiptConnection::network;
        s.chars = 42;
        // Switched on, so that the drawer option disappearing on A4 is due to the paper and not to
        // the setting.
        s.openDrawer = true;
        const ReceiptPrinterSetup a4 = receiptWithPaper(s, ReceiptPaper::a4);
        QCOMPARE(a4.connection, ReceiptConnection::system);
        QCOMPARE(a4.chars, 0);
        QVERIFY(!receiptDrawerShownOn(a4));
        QCOMPARE(receiptConnectionChoices(ReceiptPaper::a4), std::vector<ReceiptConnection>{ReceiptConnection::system});
        // Made from the same s, which the A4 call left unchanged. Between rolls the network
        // connection stays, but the 42 characters go back to the usual, as they were chosen for
        // another width.
        const ReceiptPrinterSetup roll = receiptWithPaper(s, ReceiptPaper::mm58);
        QCOMPARE(roll.connection, ReceiptConnection::network);
        QCOMPARE(roll.chars, 0);
        QCOMPARE(receiptConnectionChoices(ReceiptPaper::mm58).size(), size_t(3));
    }

    // In this table -1 means that no port was accepted. Spaces around the number are allowed, and
    // the limits 1 and 65535 are tested from both sides.
    void port_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("port");
        QTest::newRow("usual") << "9100" << 9100;
        QTest::newRow("spaces") << " 515 " << 515;
        QTest::newRow("lowest") << "1" << 1;
        QTest::newRow("highest") << "65535" << 65535;
        QTest::newRow("zero") << "0" << -1;
        QTest::newRow("too high") << "65536" << -1;
        QTest::newRow("letters") << "abc" << -1;
        // Digits only: a sign is refused even though the number after it would be in range.
        QTest::newRow("signed") << "+91" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void port()
    {
        QFETCH(QString, text);
        QFETCH(int, port);
        QCOMPARE(receiptPortOf(text).value_or(-1), port);
    }

    void saveRule()
    {
        ReceiptPrinterSetup defaults;
        // A new till: the unchanged defaults can be saved.
        QVERIFY(receiptCanSave(defaults, defaults, false));
        // A true third argument blocks saving even where the first save of a new till would be
        // allowed.
        QVERIFY(!receiptCanSave(defaults, defaults, true));
        ReceiptPrinterSetup stored = defaults;
        stored.saved = true;
        // Once a set-up counts as saved, an unchanged draft has nothing to save. Only the saved
        // flag separates this from the first case.
        QVERIFY(!receiptCanSave(stored, stored, false));
        ReceiptPrinterSetup changed = stored;
        changed.copies = 2;
        QVERIFY(receiptCanSave(changed, stored, false));
        ReceiptPrinterSetup network = stored;
        network.connection = ReceiptConnection::network;
        QVERIFY(!receiptCanSave(network, stored, false)); // no address
    }

    void statusLine()
    {
        ReceiptPrinterSetup s;
        QCOMPARE(receiptStatusLine(s), QStringLiteral("Not set up yet: bills do not print by themselves until it is saved."));
        s.saved = true;
        // With no printer named, the line says that one is picked automatically; the 80 mm comes
        // from the default paper.
        QCOMPARE(receiptStatusLine(s),
            QStringLiteral("Now: System printer (picked automatically) (80 mm roll). Saved on this till only."));
    }

    // The digits run 1 to 9 and then 0, over and over, so the last digit on paper shows where the
    // line ended: 32 and 42 end in 2, 48 ends in 8. A width of zero gives an empty text.
    void ruler_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("ruler");
        QTest::newRow("32") << 32 << "12345678901234567890123456789012";
        QTest::newRow("42") << 42 << "123456789012345678901234567890123456789012";
        QTest::newRow("48") << 48 << "123456789012345678901234567890123456789012345678";
        QTest::newRow("none") << 0 << "";
    }
    void ruler()
    {
        QFETCH(int, width);
        QFETCH(QString, ruler);
        QCOMPARE(digitRuler(width), ruler);
        // Guards the table as well, where a digit too many or too few in a long typed string is
        // hard to see.
        QCOMPARE(digitRuler(width).size(), width);
    }

    void testBill()
    {
        ReceiptSeller seller;
        // Set so that the roll case can show it being replaced, and the A4 case can show it being
        // kept.
        seller.receiptHeader = QStringLiteral("Welcome");
        ReceiptPrinterSetup s;
        s.paper = ReceiptPaper::mm80;
        // Not the usual 48 of this paper, so a ruler of 42 digits proves that the chosen number
        // was used.
        s.chars = 42;
        const QDateTime now(QDate(2026, 3, 2), QTime(9, 5));
        const ReceiptDoc roll = receiptTestBill(s, seller, now);
        QCOMPARE(roll.billNo, QStringLiteral("TEST-0001"));
        QCOMPARE(roll.seller.name, QStringLiteral("Test print"));
        QCOMPARE(roll.seller.receiptHeader,
            std::optional<QString>(digitRuler(42) + QStringLiteral("\nThe line above must fill one line exactly.")));
        QCOMPARE(roll.cashierName, QStringLiteral("Test print"));
        // Amounts are in minor units and the total includes the tax: 11800 less 1800 leaves 10000.
        QCOMPARE(roll.totalMinor, 11800);
        QCOMPARE(roll.taxMinor, 1800);
        QCOMPARE(roll.lines.size(), 1);
        QCOMPARE(roll.lines[0].hsn, std::optional<QString>(QStringLiteral("0000")));
        QCOMPARE(roll.lines[0].quantity, 2);
        QVERIFY(!roll.interState);
        QCOMPARE(roll.onAccountMinor, 0);
        // The optional parts must be absent, not zero or empty, since the checks ask whether each
        // holds a value.
        QVERIFY(!roll.buyerName && !roll.cashTenderedMinor && !roll.dueDate && !roll.reprintedAt);
        QCOMPARE(roll.payments.size(), 1);
        QCOMPARE(roll.payments[0].method, QStringLiteral("cash"));

        s.paper = ReceiptPaper::a4;
        // Named only now: the roll bill above was made while the seller had no name set here. The
        // sheet carries the real name and header, without a ruler.
        seller.name = QStringLiteral("Anand Stores");
        const ReceiptDoc sheet = receiptTestBill(s, seller, now);
        QCOMPARE(sheet.seller.name, QStringLiteral("Anand Stores"));
        QCOMPARE(sheet.seller.receiptHeader, std::optional<QString>(QStringLiteral("Welcome")));
    }

    void computerPicker()
    {
        const std::vector<PrinterDevice> printers{{QStringLiteral("Office Laser"), QStringLiteral("laser"), true},
            {QStringLiteral("Microsoft Print to PDF"), QStringLiteral("pdf"), false},
            {QStringLiteral("POS-80 Printer"), QStringLiteral("pos80"), false}};
        // The chosen key "gone" is not among the three printers, so the stored name is needed to
        // label it.
        ComputerPickerView view = computerPickerView(
            PrinterPickerKind::receipts, receiptPanelRulesListed(printers), QStringLiteral("gone"), QStringLiteral("TM-T82"), false, true);
        // The order is the automatic entry, the printers, the ones that only write a file, and
        // last the missing choice. The file writer was second in the input and has moved behind
        // the receipt printer. The automatic entry names that receipt printer although the laser
        // comes first and has its flag set.
        QCOMPARE(receiptPanelRulesLabelsOf(view.entries),
            (QStringList{" = Automatic (now POS-80 Printer)", "laser = Office Laser", "pos80 = POS-80 Printer (receipt printer)",
                "pdf = Microsoft Print to PDF (saves a file, prints nothing)", "gone = TM-T82 (not found)"}));
        QVERIFY(view.missing);
        QCOMPARE(
            view.help, QStringLiteral("This printer is not connected now. Switch it on and tap refresh, or pick another one."));
        QCOMPARE(view.placeholder, QStringLiteral("Pick the receipt printer"));

        // Picking: the automatic entry is none, a missing one keeps its name.
        QVERIFY(!computerPickerChoice(receiptPanelRulesListed(printers), QString(), QString(), false));
        QCOMPARE(computerPickerChoice(receiptPanelRulesListed(printers), QStringLiteral("pos80"), QString(), false)->name,
            QStringLiteral("POS-80 Printer"));
        // The list knows nothing about this key, so the device is put together from the key and
        // the stored name.
        QCOMPARE(*computerPickerChoice(receiptPanelRulesListed(printers), QStringLiteral("gone"), QStringLiteral("TM-T82"), false),
            (PrinterDevice{QStringLiteral("TM-T82"), QStringLiteral("gone"), false}));

        // Labels keyed by name, without the automatic entry; only files.
        view = computerPickerView(PrinterPickerKind::labels, receiptPanelRulesListed({printers[1]}), QString(), QString(), true, false);
        // Here the name itself is the key, where the receipts case above used the device's second
        // field.
        QCOMPARE(receiptPanelRulesLabelsOf(view.entries),
            QStringList{"Microsoft Print to PDF = Microsoft Print to PDF (saves a file, prints nothing)"});
        // No choice at all is not a missing printer.
        QVERIFY(!view.missing);
        view = computerPickerView(PrinterPickerKind::labels, receiptPanelRulesListed({printers[1]}), QString(), QString(), true, true);
        // A printer that only saves files does not count for the automatic pick, so a list with
        // nothing else reads as no printer found.
        QCOMPARE(view.entries.front().label, QStringLiteral("Automatic (no printer found)"));

        // Not listed: the fallback; still loading: nothing is missing yet.
        QVERIFY(computerPickerView(PrinterPickerKind::receipts, PrinterStatus{}, QStringLiteral("x"), QString(), false, true)
                    .unlisted);
        view = computerPickerView(PrinterPickerKind::receipts, std::nullopt, QStringLiteral("x"), QString(), false, true);
        // No status yet is different from a default status: the first is still loading and says
        // nothing about the choice, the second makes the picker fall back.
        QVERIFY(!view.unlisted && !view.missing);
    }

    void usbPicker()
    {
        // Holds a value or an error once the search has ended; neither of them means that it is
        // still running.
        AsyncState<std::vector<UsbPrinterPort>> ports;
        ports.value = std::vector<UsbPrinterPort>{
            {QStringLiteral("/dev/usb/lp0#vid_0416&pid_5011"), QStringLiteral("POS-80, VID_0416 PID_5011")}};
        const PrinterStatus queues = receiptPanelRulesListed({{QStringLiteral("EPSON TM-T82"), QStringLiteral("q1"), false},
            {QStringLiteral("Office Laser"), QStringLiteral("q2"), false}, {QStringLiteral("Fax"), QStringLiteral("q3"), false}});
        ReceiptPrinterSetup s;
        s.connection = ReceiptConnection::queue;
        // Matches neither the port nor any of the queues, so it stands for a printer that was
        // unplugged after it was chosen.
        s.queue = QStringLiteral("\\\\?\\usb#vid_0519&pid_2013#old");
        s.printerName = QStringLiteral("TVS RP 3160");
        UsbPickerView view = usbPickerView(ports, queues, s);
        // The direct port comes first, then the queues keyed by name and not by "q1" or "q2", and
        // the stored printer last. The fax queue is left out.
        QCOMPARE(receiptPanelRulesLabelsOf(view.entries),
            (QStringList{"/dev/usb/lp0#vid_0416&pid_5011 = POS-80, VID_0416 PID_5011 (USB, no driver needed)",
                "EPSON TM-T82 = EPSON TM-T82 (receipt printer)", "Office Laser = Office Laser",
                "\\\\?\\usb#vid_0519&pid_2013#old = TVS RP 3160 (not plugged in now)"}));
        QCOMPARE(view.placeholder, QStringLiteral("Pick the receipt printer"));
        QCOMPARE(view.help, QStringLiteral("A receipt printer shows up as \"USB Printing Support\" or by its own name."));

        // A pick of the port takes its description; of a queue its name.
        ReceiptPrinterSetup picked = usbPickerChoice(s, ports.value->front().path, *ports.value);
        QCOMPARE(picked.queue, ports.value->front().path);
        QCOMPARE(picked.printerName, QStringLiteral("POS-80, VID_0416 PID_5011"));
        // This key is no port path, so it is taken as the name of a queue and serves as key and
        // printer name alike.
        picked = usbPickerChoice(s, QStringLiteral("EPSON TM-T82"), *ports.value);
        QCOMPARE(picked.printerName, QStringLiteral("EPSON TM-T82"));
        // The unplugged one picked again keeps its name.
        QCOMPARE(usbPickerChoice(s, s.queue, *ports.value), s);

        // Loading, none found, a failed listing.
        view = usbPickerView({}, std::nullopt, ReceiptPrinterSetup{});
        // An empty state with neither value nor error: the search is on, so the text must not
        // claim that nothing was found.
        QCOMPARE(view.placeholder, QStringLiteral("Looking for USB printers…"));
        QVERIFY(view.entries.empty());
        AsyncState<std::vector<UsbPrinterPort>> none;
        // An empty list that is set, unlike the unset value above: the search has ended without a
        // find.
        none.value = std::vector<UsbPrinterPort>{};
        QCOMPARE(usbPickerView(none, std::nullopt, ReceiptPrinterSetup{}).help,
            QStringLiteral("No USB printer found. Plug the receipt printer in by USB, switch it on and tap refresh."));
        AsyncState<std::vector<UsbPrinterPort>> failed;
        // The error text is passed on word for word behind a short introduction, so the user can
        // report it.
        failed.error = QStringLiteral("SetupDiGetClassDevsW failed (Windows error 5)");
        QCOMPARE(usbPickerView(failed, std::nullopt, ReceiptPrinterSetup{}).help,
            QStringLiteral("Could not look for USB printers: SetupDiGetClassDevsW failed (Windows error 5)"));
    }
};

// The rules need no widgets, so a main without a graphical application is enough.
POS_TEST_GUILESS_MAIN(ReceiptPanelRulesTest)
#include "receipt_panel_rules_test.moc"
