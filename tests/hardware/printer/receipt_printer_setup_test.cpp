/*
 * Pins down how a receipt printer setup is read from and written to JSON, how its width,
 * completeness and two text forms are derived, and how the notifier loads and stores it. Most
 * tests are table driven: a slot ending in _data fills the rows, and the slot of the same name
 * runs once per row. Whole setups are compared through toJsonString(), which covers the stored
 * fields in one go. The saved flag is not part of that JSON, so it is checked on its own. The last
 * two tests drive the notifier, first over a real encrypted database in a temporary folder and
 * then over one that cannot be opened.
 */
#include "core/db/app_db.h"
#include "core/storage/memory_secret_backend.h"
#include "hardware/printer/receipt_printer_setup.h"
#include "hardware/printer/printer_setup_notifier.h"

#include <QTemporaryDir>
#include <QTest>

#include "support/await.h"
#include "support/test_main.h"

using namespace pos;
using pos::test::await;

namespace {

// Lets the rows hand over plain text, although fromJsonString() takes an optional whose empty
// state means nothing was stored.
ReceiptPrinterSetup read(const QString& json) { return ReceiptPrinterSetup::fromJsonString(json); }

// Host and port go in exactly as given, neither trimmed nor checked, so a test can build blank
// hosts and port 0. The saved flag keeps its default of false.
ReceiptPrinterSetup receiptPrinterSetupNetwork(QString host, int port, ReceiptPaper paper = ReceiptPaper::mm80)
{
    ReceiptPrinterSetup s;
    s.connection = ReceiptConnection::network;
    s.host = std::move(host);
    s.port = port;
    s.paper = paper;
    return s;
}

// Without a name the printer name stays empty, which is the case where the texts fall back to the
// queue itself.
ReceiptPrinterSetup receiptPrinterSetupQueue(QString queue, QString name = {}, ReceiptPaper paper = ReceiptPaper::mm80)
{
    ReceiptPrinterSetup s;
    s.connection = ReceiptConnection::queue;
    s.queue = std::move(queue);
    s.printerName = std::move(name);
    s.paper = paper;
    return s;
}

} // namespace

class ReceiptPrinterSetupTest : public QObject {
    Q_OBJECT

private slots:
    // The result is compared as text, so the order of the keys counts as well as their values.
    // Keys the test never sets show their defaults, such as auto_print true and print_logo false.
    // There is no key for the saved flag: reading a stored object is what sets it.
    void writesEveryKeyInOrder()
    {
        ReceiptPrinterSetup s = receiptPrinterSetupNetwork(QStringLiteral("10.0.0.7"), 9101, ReceiptPaper::mm58);
        s.chars = 42;
        s.copies = 2;
        s.openDrawer = true;
        QCOMPARE(s.toJsonString(),
            QStringLiteral(R"({"connection":"network","printer_id":"","printer_name":"","queue":"","host":"10.0.0.7",)"
                           R"("port":9101,"paper":"mm58","chars":42,"copies":2,"auto_print":true,"open_drawer":true,)"
                           R"("print_logo":false,"print_barcode":true})"));
        const ReceiptPrinterSetup back = ReceiptPrinterSetup::fromJsonString(s.toJsonString());
        QVERIFY(back.saved);
        QCOMPARE(back.toJsonString(), s.toJsonString());
    }

    // The rows fall into two groups. A value that is merely unknown or out of range is replaced
    // and the other keys are still read, with saved true. A number or host of the wrong type, a
    // port too large for an int, or text that is not a JSON object discards everything and gives
    // the unsaved defaults.
    void readsTolerantly_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("expected"); // the JSON read back

        const ReceiptPrinterSetup defaults;
        // Starts from the defaults and applies one change, so each row names just the fields that
        // should differ from them.
        const auto with = [](auto change) {
            ReceiptPrinterSetup s;
            change(s);
            return s.toJsonString();
        };
        QTest::newRow("empty object") << "{}" << true << defaults.toJsonString();
        // 40 is not accepted as a character count, so the field returns to its default and the
        // width is taken from the paper again. The next row shows that 42 is kept.
        QTest::newRow("chars 40 follows paper") << R"({"chars":40})" << true << defaults.toJsonString();
        QTest::newRow("chars 42 kept") << R"({"chars":42,"paper":"mm58"})" << true
                                       << with([](auto& s) { s.chars = 42, s.paper = ReceiptPaper::mm58; });
        QTest::newRow("copies 0 reads 1") << R"({"copies":0})" << true << defaults.toJsonString();
        // The first number is 2^32 + 32 and the second 2^64 - 1. Cut down to 32 bits they would
        // become 32 and -1. Expecting the default for chars and 3 for copies proves that the range
        // is judged before any narrowing.
        QTest::newRow("huge chars and copies")
            << R"({"chars":4294967328,"copies":18446744073709551615})" << true << with([](auto& s) { s.copies = 3; });
        // Copies are clamped to 1 to 3 and not reset: 7 becomes 3, just as 0 became 1 above.
        QTest::newRow("copies 7 reads 3") << R"({"copies":7})" << true << with([](auto& s) { s.copies = 3; });
        // The unknown connection falls back to system, yet host and port are still taken over even
        // though that connection does not use them.
        QTest::newRow("unknown connection, rest read")
            << R"({"connection":"usb","host":"h","port":1})" << true << with([](auto& s) { s.host = "h", s.port = 1; });
        // A connection of the wrong type is forgiven like an unknown one, unlike a host of the
        // wrong type further down.
        QTest::newRow("connection not text") << R"({"connection":5,"queue":"q"})" << true << with([](auto& s) { s.queue = "q"; });
        QTest::newRow("unknown paper") << R"({"paper":"a5"})" << true << defaults.toJsonString();
        QTest::newRow("nulls take defaults")
            << R"({"auto_print":null,"port":null,"host":null})" << true << defaults.toJsonString();
        // Only a real JSON true or false moves a switch. The number 1 does not turn the drawer on,
        // and 0 and "no" do not turn the other two off, so all three keep their defaults.
        QTest::newRow("open_drawer 1 is off")
            << R"({"open_drawer":1,"auto_print":0,"print_barcode":"no"})" << true << defaults.toJsonString();
        QTest::newRow("switches exact") << R"({"open_drawer":true,"auto_print":false,"print_logo":true,"print_barcode":false})"
                                        << true << with([](auto& s) {
                                               s.openDrawer = true, s.autoPrint = false, s.printLogo = true,
                                               s.printBarcode = false;
                                           });
        // Reading does not check the range of a port. Whether it can be used is left to
        // isComplete().
        QTest::newRow("any port") << R"({"port":-4})" << true << with([](auto& s) { s.port = -4; });
        // The host in this row is valid and is still dropped: one unreadable number costs the
        // whole setup, not just its own field.
        QTest::newRow("port as text") << R"({"port":"9100","host":"h"})" << false << defaults.toJsonString();
        QTest::newRow("fractional copies") << R"({"copies":1.5,"host":"h"})" << false << defaults.toJsonString();
        QTest::newRow("host not text") << R"({"host":7})" << false << defaults.toJsonString();
        // The number does not fit an int. Unlike an oversized copies value it is not clamped,
        // because there is no nearest port that would make sense.
        QTest::newRow("port beyond int") << R"({"port":99999999999})" << false << defaults.toJsonString();
        QTest::newRow("not JSON") << "{host" << false << defaults.toJsonString();
        QTest::newRow("array") << R"(["network"])" << false << defaults.toJsonString();
    }
    void readsTolerantly()
    {
        QFETCH(QString, json);
        QFETCH(bool, saved);
        QFETCH(QString, expected);
        const ReceiptPrinterSetup s = read(json);
        // The flag needs its own check, since a rejected text and an empty object give the same
        // JSON.
        QCOMPARE(s.saved, saved);
        QCOMPARE(s.toJsonString(), expected);
    }

    void nothingStoredIsTheUnsavedDefault()
    {
        const ReceiptPrinterSetup s = ReceiptPrinterSetup::fromJsonString(std::nullopt);
        QVERIFY(!s.saved);
        QCOMPARE(s.connection, ReceiptConnection::system);
        QCOMPARE(s.paper, ReceiptPaper::mm80);
        QCOMPARE(s.copies, 1);
        QVERIFY(s.autoPrint && s.printBarcode && !s.openDrawer && !s.printLogo);
        // Saved and default differ only in the flag, and are not equal.
        ReceiptPrinterSetup stored = s;
        stored.saved = true;
        QVERIFY(!(stored == s));
        // The flag has to take part in the hash as well as in the comparison. An empty object then
        // reads as the defaults with the flag set, equal in every field to the copy made here.
        QVERIFY(qHash(stored) != qHash(s));
        QVERIFY(read("{}") == stored);
    }

    // A character count that is set wins over the paper. Otherwise 58 mm gives 32, and 80 mm and
    // A4 give 48. The system connection is complete without a chosen printer, while a queue or
    // network setup needs a target that is not blank and roll paper, and the network also a port
    // other than 0.
    void widthAndCompleteness_data()
    {
        QTest::addColumn<ReceiptPrinterSetup>("setup");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("complete");

        ReceiptPrinterSetup a4;
        a4.paper = ReceiptPaper::a4;
        ReceiptPrinterSetup a4Chars = a4;
        a4Chars.chars = 32;
        // Paper and count disagree on purpose: 58 mm alone would give 32, so a width of 42 can
        // only come from chars.
        ReceiptPrinterSetup mm58chars42 = receiptPrinterSetupQueue("POS58");
        mm58chars42.paper = ReceiptPaper::mm58;
        mm58chars42.chars = 42;
        QTest::newRow("system default") << ReceiptPrinterSetup{} << 48 << true;
        QTest::newRow("system A4") << a4 << 48 << true;
        QTest::newRow("A4 with chars") << a4Chars << 32 << true;
        QTest::newRow("58 mm with 42") << mm58chars42 << 42 << true;
        QTest::newRow("queue A4") << receiptPrinterSetupQueue("POS80", {}, ReceiptPaper::a4) << 48 << false;
        QTest::newRow("blank queue") << receiptPrinterSetupQueue("  ") << 48 << false;
        QTest::newRow("network") << receiptPrinterSetupNetwork("10.0.0.7", 9100, ReceiptPaper::mm58) << 32 << true;
        QTest::newRow("blank host") << receiptPrinterSetupNetwork(" ", 9100) << 48 << false;
        QTest::newRow("port 0") << receiptPrinterSetupNetwork("10.0.0.7", 0) << 48 << false;
        QTest::newRow("network A4") << receiptPrinterSetupNetwork("10.0.0.7", 9100, ReceiptPaper::a4) << 48 << false;
    }
    void widthAndCompleteness()
    {
        QFETCH(ReceiptPrinterSetup, setup);
        QFETCH(int, width);
        QFETCH(bool, complete);
        QCOMPARE(setup.width(), width);
        QCOMPARE(setup.isComplete(), complete);
    }

    // describe() is the short text and technical() the full one. Both trim what was typed in.
    void describeAndTechnical_data()
    {
        QTest::addColumn<ReceiptPrinterSetup>("setup");
        QTest::addColumn<QString>("describe");
        QTest::addColumn<QString>("technical");

        // Port 9100 is left out of the short text, while the full one always gives it. The row for
        // 9101 shows the port in both.
        QTest::newRow("network 9100") << receiptPrinterSetupNetwork(" 10.0.0.7 ", 9100) << "10.0.0.7 (80 mm roll, network)"
                                      << "connection network, address 10.0.0.7:9100, paper mm80, 48 characters, copies 1, "
                                         "prints after payment";
        // Turning auto print off removes its phrase from the full text, and the drawer switch adds
        // one. Neither shows in the short text.
        ReceiptPrinterSetup n9101 = receiptPrinterSetupNetwork("10.0.0.7", 9101, ReceiptPaper::mm58);
        n9101.autoPrint = false;
        n9101.openDrawer = true;
        QTest::newRow("network 9101") << n9101 << "10.0.0.7:9101 (58 mm roll, network)"
                                      << "connection network, address 10.0.0.7:9101, paper mm58, 32 characters, copies 1, "
                                         "opens drawer";
        QTest::newRow("queue")
            << receiptPrinterSetupQueue(" POS-80 ") << "POS-80 (80 mm roll, USB)"
            << "connection queue, printer \"POS-80\", paper mm80, 48 characters, copies 1, prints after payment";
        // A queue that holds a device path is reported as USB without a driver, with the path in
        // brackets after the name.
        QTest::newRow("usb path")
            << receiptPrinterSetupQueue("/dev/usb/lp0#vid_0416&pid_5011", "TM-T82, VID_0416 PID_5011")
            << "TM-T82, VID_0416 PID_5011 (80 mm roll, USB)"
            << "connection queue, USB without driver \"TM-T82, VID_0416 PID_5011\" "
               "(/dev/usb/lp0#vid_0416&pid_5011), paper mm80, 48 characters, copies 1, prints after payment";
        // Once the C++ escapes are resolved the path starts with two backslashes, a question mark
        // and one more backslash. That form counts as a device path too, whichever platform the
        // test runs on.
        QTest::newRow("stored windows path") << receiptPrinterSetupQueue("\\\\?\\usb#vid_0416&pid_5011#x", "POS") << "POS (80 mm roll, USB)"
                                             << "connection queue, USB without driver \"POS\" (\\\\?\\usb#vid_0416&pid_5011#x), "
                                                "paper mm80, 48 characters, copies 1, prints after payment";
        ReceiptPrinterSetup automatic;
        automatic.copies = 3;
        QTest::newRow("system automatic") << automatic << "System printer (picked automatically) (80 mm roll)"
                                          << "connection system, printer automatic, paper mm80, 48 characters, copies 3, "
                                             "prints after payment";
        // A4 has no fixed character grid, so the full text leaves the width out and the short one
        // does not speak of a roll.
        ReceiptPrinterSetup office;
        office.printerId = QStringLiteral("HP_LaserJet");
        office.printerName = QStringLiteral("HP LaserJet");
        office.paper = ReceiptPaper::a4;
        QTest::newRow("system A4") << office << "HP LaserJet (A4)"
                                   << "connection system, printer \"HP LaserJet\" (HP_LaserJet), paper a4, copies 1, "
                                      "prints after payment";
    }
    void describeAndTechnical()
    {
        QFETCH(ReceiptPrinterSetup, setup);
        QFETCH(QString, describe);
        QFETCH(QString, technical);
        QCOMPARE(setup.describe(), describe);
        QCOMPARE(setup.technical(), technical);
    }

    void notifierLoadsAndSaves()
    {
        // Declared before the database and the notifiers, so the folder is removed after they have
        // let go of it.
        QTemporaryDir dir;
        std::shared_ptr<AppDb> db
            = AppDb::encrypted(std::make_shared<SecureStore>(std::make_shared<MemorySecretBackend>()), dir.path());
        // A port stored as text makes the entry unreadable, so loading has to end in the unsaved
        // defaults and not in an error.
        await(db->setPref(QStringLiteral("receipt_printer"), QStringLiteral(R"({"port":"x"})")));

        ReceiptPrinterSetupNotifier notifier([db] { return db; });
        QVERIFY(notifier.state().isLoading());
        const ReceiptPrinterSetup loaded = await(notifier.build());
        QVERIFY(!loaded.saved);
        QVERIFY(notifier.state().value && !notifier.state().value->saved);

        ReceiptPrinterSetup chosen = receiptPrinterSetupNetwork("10.0.0.9", 9100);
        // The setup passed in still has saved false. The notifier sets the flag in its own state,
        // and the stored text equals that of the chosen setup because the flag is not written.
        await(notifier.save(chosen));
        QVERIFY(notifier.state().value->saved);
        QCOMPARE(notifier.state().value->host, QStringLiteral("10.0.0.9"));
        QCOMPARE(await(db->getPref(QStringLiteral("receipt_printer"))), std::optional<QString>(chosen.toJsonString()));

        // A second notifier on the same database shows that the setup was really stored. The
        // comparison includes the saved flag, which reading sets again.
        ReceiptPrinterSetupNotifier again([db] { return db; });
        QVERIFY(await(again.build()) == notifier.state().value.value());
    }

    // Loading and saving treat the same failure differently. build() swallows it and offers the
    // defaults, so the state has a value and no error, while save() passes it on to the caller and
    // leaves the state unsaved.
    void unreadableDatabaseGivesTheDefaults()
    {
        ReceiptPrinterSetupNotifier notifier([]() -> std::shared_ptr<AppDb> { throw std::runtime_error("no key"); });
        const ReceiptPrinterSetup s = await(notifier.build());
        QVERIFY(!s.saved);
        QVERIFY(notifier.state().hasValue() && !notifier.state().hasError());
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, await(notifier.save(receiptPrinterSetupNetwork("h", 1))));
        QVERIFY(!notifier.state().value->saved);
    }
};

POS_TEST_GUILESS_MAIN(ReceiptPrinterSetupTest)
#include "receipt_printer_setup_test.moc"
