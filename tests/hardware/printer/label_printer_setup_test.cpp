/*
 * Checks the stored settings of the label printer: how they are written as JSON, how damaged or
 * partial text is read, when they are complete enough to print, and how they are described in
 * words. The last two tests follow the settings through LabelPrinterSetupNotifier, which loads
 * them from the database with build, publishes them as its state and writes them back with save.
 * Two helpers build network and queue setups, and both leave the remaining fields at their
 * defaults.
 */
#include "core/db/app_db.h"
#include "core/storage/memory_secret_backend.h"
#include "hardware/printer/label_printer_setup.h"
#include "hardware/printer/printer_setup_notifier.h"

#include <QTemporaryDir>
#include <QTest>

#include "support/await.h"
#include "support/test_main.h"

using namespace pos;
using pos::test::await;

namespace {

LabelPrinterSetup network(QString host, int port, LabelLanguage language = LabelLanguage::zpl)
{
    LabelPrinterSetup s;
    s.connection = LabelConnection::network;
    s.host = std::move(host);
    s.port = port;
    s.language = language;
    return s;
}

LabelPrinterSetup labelPrinterSetupQueue(QString name, LabelLanguage language = LabelLanguage::tspl)
{
    LabelPrinterSetup s;
    s.connection = LabelConnection::queue;
    s.queue = std::move(name);
    s.language = language;
    return s;
}

// The exact text matters, including key order and the difference between whole numbers such as
// gap_mm and decimals such as the sizes and shifts. The adjacent literals join into one line
// without a break.
const QString kDefaults = QStringLiteral(
    R"({"connection":"system","language":"tspl","host":"","port":9100,"queue":"","dpi":203,"darkness":8,"gap_mm":2,)"
    R"("printer_id":"","printer_name":"","media":"printer","label_size":{"width_mm":50.0,"height_mm":25.0,"across":1,)"
    R"("across_gap_mm":2.0},"shift_x_mm":0.0,"shift_y_mm":0.0})");

} // namespace

class LabelPrinterSetupTest : public QObject {
    Q_OBJECT

private slots:
    void writesEveryKeyInOrderWithDecimals()
    {
        QCOMPARE(LabelPrinterSetup{}.toJsonString(), kDefaults);
        // The fields in copyWith must be named in the order in which they are declared, as C++
        // requires of designated initialisers; fields left out keep their values.
        LabelPrinterSetup s = network(QStringLiteral("10.0.0.7"), 6101)
                                  .copyWith({.dpi = 300,
                                      .media = LabelMedia::thermal,
                                      .labelSize = LabelSize{37.5, 25, 2, 3},
                                      .shiftXMm = 1.5,
                                      .shiftYMm = -2});
        QCOMPARE(s.toJsonString(),
            QStringLiteral(
                R"({"connection":"network","language":"zpl","host":"10.0.0.7","port":6101,"queue":"","dpi":300,)"
                R"("darkness":8,"gap_mm":2,"printer_id":"","printer_name":"","media":"thermal","label_size":)"
                R"({"width_mm":37.5,"height_mm":25.0,"across":2,"across_gap_mm":3.0},"shift_x_mm":1.5,"shift_y_mm":-2.0})"));
        QCOMPARE(LabelPrinterSetup::fromJsonString(s.toJsonString()), s);
        // Equal setups must hash alike, or a hashed container could miss an entry that is there.
        QVERIFY(qHash(LabelPrinterSetup::fromJsonString(s.toJsonString())) == qHash(s));
    }

    // Each row: the stored text and what it reads as, written back.
    void readsTolerantly_data()
    {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<LabelPrinterSetup>("setup");
        const auto text = [](const char* s) { return std::optional<QString>(QString::fromUtf8(s)); };
        const LabelPrinterSetup defaults;
        QTest::newRow("nothing stored") << std::optional<QString>() << defaults;
        QTest::newRow("not JSON") << text("{port") << defaults;
        QTest::newRow("a list") << text("[1]") << defaults;
        // Host and language survive the unknown connection, and the numbers move to the nearest
        // limit: darkness 0 to 1, gap 12 to 10, shift 15 to 10.
        QTest::newRow("unknown connection keeps the rest")
            << text(R"({"connection":"usb","host":"h","language":"ezpl","darkness":0,"gap_mm":12,"shift_x_mm":15})")
            << defaults.copyWith({.language = LabelLanguage::ezpl, .host = "h", .darkness = 1, .gapMm = 10, .shiftXMm = 10.0});
        QTest::newRow("enumerations that are not text")
            << text(R"({"connection":1,"media":true,"darkness":20})") << defaults.copyWith({.darkness = 15});
        QTest::newRow("dpi 300.0") << text(R"({"dpi":300.0})") << defaults.copyWith({.dpi = 300});
        // 600 is not lowered to 300 but replaced by the default 203, and port 1 is kept as it is.
        QTest::newRow("dpi 600") << text(R"({"dpi":600,"port":1})") << defaults.copyWith({.port = 1});
        QTest::newRow("dpi text") << text(R"({"dpi":"300","queue":"Q"})") << defaults.copyWith({.queue = "Q"});
        QTest::newRow("nulls take defaults") << text(R"({"host":null,"port":null,"shift_y_mm":null})") << defaults;
        // The host beside the bad port is lost too, which is what tells this case from a field
        // that falls back alone.
        QTest::newRow("port as text") << text(R"({"port":"9100","host":"h"})") << defaults;
        QTest::newRow("fractional gap") << text(R"({"gap_mm":2.5,"host":"h"})") << defaults;
        // Darkness must be stored as a whole number: even 8.0 is refused, unlike dpi, where 300.0
        // is accepted.
        QTest::newRow("fractional darkness") << text(R"({"darkness":8.0,"host":"h"})") << defaults;
        QTest::newRow("host as number") << text(R"({"host":5})") << defaults;
        QTest::newRow("shift as text") << text(R"({"shift_x_mm":"1","host":"h"})") << defaults;
        QTest::newRow("size as text keeps the rest")
            << text(R"({"label_size":"50x25","host":"h"})") << defaults.copyWith({.host = "h"});
        QTest::newRow("size as list keeps the rest")
            << text(R"({"label_size":[1],"host":"h"})") << defaults.copyWith({.host = "h"});
        // One level deeper the rule is stricter: a label size of the wrong kind is replaced alone,
        // but a wrong type inside it discards the host as well.
        QTest::newRow("width as text spoils all") << text(R"({"label_size":{"width_mm":"50"},"host":"h"})") << defaults;
        // Width 5 rises to the lower limit of 10, and the absent gap takes its default of 2.
        QTest::newRow("size read and clamped") << text(R"({"label_size":{"width_mm":5,"height_mm":30.5,"across":2}})")
                                               << defaults.copyWith({.labelSize = LabelSize{10, 30.5, 2, 2}});
    }
    void readsTolerantly()
    {
        QFETCH(std::optional<QString>, stored);
        QFETCH(LabelPrinterSetup, setup);
        // Both sides are compared as JSON, so a failure shows the differing field in plain text.
        QCOMPARE(LabelPrinterSetup::fromJsonString(stored).toJsonString(), setup.toJsonString());
    }

    void completeness_data()
    {
        QTest::addColumn<LabelPrinterSetup>("setup");
        QTest::addColumn<bool>("complete");
        // The system connection is complete without a named printer, because one is then picked
        // automatically. Network needs a host that is more than spaces and a port other than 0; a
        // queue needs a name that is more than spaces.
        QTest::newRow("defaults") << LabelPrinterSetup{} << true;
        QTest::newRow("network") << network("10.0.0.7", 9100) << true;
        QTest::newRow("blank host") << network("  ", 9100) << false;
        QTest::newRow("port 0") << network("10.0.0.7", 0) << false;
        QTest::newRow("queue") << labelPrinterSetupQueue("TSC") << true;
        QTest::newRow("blank queue") << labelPrinterSetupQueue(" ") << false;
    }
    void completeness()
    {
        QFETCH(LabelPrinterSetup, setup);
        QFETCH(bool, complete);
        QCOMPARE(setup.isComplete(), complete);
    }

    void describeAndTechnical_data()
    {
        QTest::addColumn<LabelPrinterSetup>("setup");
        QTest::addColumn<QString>("describe");
        QTest::addColumn<QString>("technical");
        // Spaces around the host are dropped in both texts. The short one leaves out port 9100
        // because it is the default, and the technical one gives the port even then.
        QTest::newRow("network on 9100") << network(" 192.168.1.50 ", 9100) << "192.168.1.50 (ZPL)"
                                         << "connection network, address 192.168.1.50:9100, labels 50 × 25 mm, "
                                            "language zpl, media printer, 203 dpi, darkness 8, gap 2 mm";
        // A shift in one direction is enough to show both values; with neither, that part is left
        // out.
        QTest::newRow("network on 6101, shifted")
            << network("10.0.0.7", 6101, LabelLanguage::tspl).copyWith({.shiftYMm = 0.5}) << "10.0.0.7:6101 (TSPL)"
            << "connection network, address 10.0.0.7:6101, labels 50 × 25 mm, language tspl, media printer, 203 dpi, "
               "darkness 8, gap 2 mm, shift x 0.0 mm, y 0.5 mm";
        QTest::newRow("queue, trimmed")
            << labelPrinterSetupQueue("  Godex G500  ", LabelLanguage::ezpl).copyWith({.dpi = 300, .media = LabelMedia::ribbon})
            << "Godex G500 (EZPL, USB)"
            << "connection queue, printer \"Godex G500\", labels 50 × 25 mm, language ezpl, media ribbon, 300 dpi, "
               "darkness 8, gap 2 mm";
        // Darkness and shift are set here but must not appear: for the system connection the
        // technical text stops after the label size.
        QTest::newRow("system, automatic") << LabelPrinterSetup{}.copyWith({.darkness = 3, .shiftXMm = 2.0})
                                           << "System printer (picked automatically)"
                                           << "connection system, printer automatic, labels 50 × 25 mm";
        QTest::newRow("system, chosen, two across")
            << LabelPrinterSetup{}.copyWith(
                   {.printerId = "tsc", .printerName = "TSC TE244", .labelSize = LabelSize{50, 25, 2, 2}})
            << "TSC TE244"
            << "connection system, printer \"TSC TE244\" (tsc), labels 50 × 25 mm, 2 per row (2.0 mm apart)";
    }
    void describeAndTechnical()
    {
        QFETCH(LabelPrinterSetup, setup);
        QFETCH(QString, describe);
        QFETCH(QString, technical);
        QCOMPARE(setup.describe(), describe);
        QCOMPARE(setup.technical(), technical);
    }

    void copyWithTakesValuesUnchanged()
    {
        // Limits and trimming belong to reading and to use, not to copyWith, so a caller can hold
        // values here that fromJsonString would change: 40 would be read as 15 and -30 mm as -10.
        const LabelPrinterSetup s = LabelPrinterSetup{}.copyWith({.host = " h ", .darkness = 40, .shiftXMm = -30.0});
        QCOMPARE(s.host, QStringLiteral(" h "));
        QCOMPARE(s.darkness, 40);
        QCOMPARE(s.shiftXMm, -30.0);
        QCOMPARE(s.port, 9100);
    }

    void notifierLoadsAndSaves()
    {
        // Declared before the database and the notifiers, so it is destroyed after them and the
        // folder is not removed while the database still uses it.
        QTemporaryDir dir;
        std::shared_ptr<AppDb> db
            = AppDb::encrypted(std::make_shared<SecureStore>(std::make_shared<MemorySecretBackend>()), dir.path());
        // Written before the notifier exists, so the value can only come from the database. The
        // text holds two keys, and the others take their defaults.
        await(db->setPref(QStringLiteral("label_printer"), QStringLiteral(R"({"host":"10.0.0.9","connection":"network"})")));

        LabelPrinterSetupNotifier notifier([db] { return db; });
        // Constructing the notifier reads nothing yet; the state stays loading until build has
        // finished.
        QVERIFY(notifier.state().isLoading());
        QCOMPARE(await(notifier.build()).host, QStringLiteral("10.0.0.9"));
        QCOMPARE(notifier.state().value->connection, LabelConnection::network);

        const LabelPrinterSetup chosen = labelPrinterSetupQueue("TSC");
        await(notifier.save(chosen));
        QCOMPARE(*notifier.state().value, chosen);
        // The state alone would not prove that anything was stored, so the saved text is read back
        // directly, and then by a second notifier that has no state of its own.
        QCOMPARE(await(db->getPref(QStringLiteral("label_printer"))), std::optional<QString>(chosen.toJsonString()));
        LabelPrinterSetupNotifier again([db] { return db; });
        QCOMPARE(await(again.build()), chosen);
    }

    void unreadableDatabaseGivesTheDefaults()
    {
        // The return type has to be written out: a lambda that only throws would otherwise return
        // void and not fit as a source of databases.
        LabelPrinterSetupNotifier notifier([]() -> std::shared_ptr<AppDb> { throw std::runtime_error("no key"); });
        QCOMPARE(await(notifier.build()), LabelPrinterSetup{});
        // A failed load counts as a normal result with default values, not as an error state, so
        // printing setup remains usable without the database.
        QVERIFY(notifier.state().hasValue() && !notifier.state().hasError());
        // Saving must not hide the failure as loading does, since the user's choice would be lost
        // unnoticed. The state checked below stays at the defaults and does not show the setup
        // that was not stored.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, await(notifier.save(labelPrinterSetupQueue("TSC"))));
        QCOMPARE(*notifier.state().value, LabelPrinterSetup{});
    }
};

POS_TEST_GUILESS_MAIN(LabelPrinterSetupTest)
#include "label_printer_setup_test.moc"
