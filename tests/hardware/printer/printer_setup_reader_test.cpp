/*
 * Checks how a stored printer set-up in JSON becomes values, first one field at a time and then as
 * a whole set-up. The field rows parse a small object, hand it to PrinterSetupReader and compare
 * the result as a QVariant, where an invalid one stands for a refused set-up. The set-up rows give
 * the same stored text to the receipt and the label printer and expect equal fields and connection
 * names from both. Together they fix where a bad value falls back alone and where it costs the
 * whole set-up.
 */
#include "hardware/printer/label_printer_setup.h"
#include "hardware/printer/printer_setup_reader.h"
#include "hardware/printer/receipt_printer_setup.h"

#include <QTest>
#include <limits>

#include "support/test_main.h"

using namespace pos;

namespace {

// Picks which reader method a data row exercises, so one test body can serve all of them.
enum class ReadAs { text, integer, whole, decimal, flag };

// The field read as asked; an invalid QVariant when the setup is spoilt.
QVariant readSetupField(const QString& json, ReadAs as)
{
    // Parsed outside the try block, so a malformed row throws out of the test instead of passing
    // for an unreadable set-up.
    const nlohmann::json obj = nlohmann::json::parse(json.toStdString());
    const PrinterSetupReader r(obj);
    try {
        switch (as) {
        case ReadAs::text:
            return r.text("v");
        case ReadAs::integer:
            // The fallback 7 occurs in no row's JSON, so reading 7 back proves that the field was
            // absent and not misread.
            return r.integer("v", 7);
        case ReadAs::whole:
            return r.whole("v", 7);
        case ReadAs::decimal:
            return r.decimal("v", 0.5);
        case ReadAs::flag:
            return r.flag("v", true);
        }
    } catch (const PrinterSetupUnreadable&) {
    }
    // Reached after the catch. The default QVariant is invalid, which differs from a valid one
    // holding an empty string, so "refused" and "absent" stay apart in the rows.
    return {};
}

// The fields both printers keep, as one line to compare.
template <class Setup>
QString commonFields(const Setup& s)
{
    // The arg overload with several strings substitutes in one pass, so a value that itself
    // contained %2 would stay as it is. Empty values leave their bars standing: a default set-up
    // gives "|9100|||".
    return QStringLiteral("%1|%2|%3|%4|%5").arg(s.host, QString::number(s.port), s.queue, s.printerId, s.printerName);
}

} // namespace

// Lets QtTest keep the enum in a data column and fetch it again. It has to stand outside the
// namespace, at global scope.
Q_DECLARE_METATYPE(ReadAs)

class PrinterSetupReaderTest : public QObject {
    Q_OBJECT

private slots:
    void readsOneField_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<ReadAs>("as");
        QTest::addColumn<QVariant>("read"); // invalid: the whole setup is unreadable
        QTest::newRow("text") << R"({"v":"Q"})" << ReadAs::text << QVariant(QStringLiteral("Q"));
        QTest::newRow("text absent") << R"({})" << ReadAs::text << QVariant(QString());
        QTest::newRow("text null") << R"({"v":null})" << ReadAs::text << QVariant(QString());
        QTest::newRow("text a number") << R"({"v":5})" << ReadAs::text << QVariant();
        QTest::newRow("integer") << R"({"v":-4})" << ReadAs::integer << QVariant(qint64(-4));
        QTest::newRow("integer absent") << R"({})" << ReadAs::integer << QVariant(qint64(7));
        // The number is 2^64 - 1, beyond qint64, and comes back as the largest qint64 instead of
        // spoiling the set-up.
        QTest::newRow("integer huge saturates")
            << R"({"v":18446744073709551615})" << ReadAs::integer << QVariant(std::numeric_limits<qint64>::max());
        // A fraction is refused, not rounded or cut to 1.
        QTest::newRow("integer a fraction") << R"({"v":1.5})" << ReadAs::integer << QVariant();
        QTest::newRow("integer a text") << R"({"v":"9100"})" << ReadAs::integer << QVariant();
        QTest::newRow("whole") << R"({"v":9100})" << ReadAs::whole << QVariant(9100);
        // 99999999999 fits 64 bits but not an int. Unlike integer, whole does not clamp to the
        // limit: it refuses the set-up, as the next row shows for the lower end.
        QTest::newRow("whole beyond int") << R"({"v":99999999999})" << ReadAs::whole << QVariant();
        QTest::newRow("whole below int") << R"({"v":-99999999999})" << ReadAs::whole << QVariant();
        QTest::newRow("decimal of an integer") << R"({"v":2})" << ReadAs::decimal << QVariant(2.0);
        QTest::newRow("decimal a text") << R"({"v":"1"})" << ReadAs::decimal << QVariant();
        QTest::newRow("flag exact") << R"({"v":false})" << ReadAs::flag << QVariant(false);
        // The fallback is true, so a 0 converted to false would fail here. A flag of the wrong
        // type keeps its fallback, while a text, integer or decimal of the wrong type is refused.
        QTest::newRow("flag of a number keeps the fallback") << R"({"v":0})" << ReadAs::flag << QVariant(true);
    }
    void readsOneField()
    {
        QFETCH(QString, json);
        QFETCH(ReadAs, as);
        QFETCH(QVariant, read);
        QCOMPARE(readSetupField(json, as), read);
    }

    // The receipt and the label printer read their stored set-up by the same
    // rules: each row holds for both.
    void bothPrintersReadAlike_data()
    {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<QString>("fields"); // host|port|queue|printer id|printer name
        QTest::addColumn<QString>("connection");
        // QtTest requires each row value to have its column's exact type, so the literals are
        // wrapped as std::optional<QString> here.
        const auto text = [](const char* s) { return std::optional<QString>(QString::fromUtf8(s)); };
        QTest::newRow("nothing stored") << std::optional<QString>() << "|9100|||"
                                        << "system";
        QTest::newRow("read") << text(
            R"({"connection":"network","host":"10.0.0.7","port":6101,"printer_id":"p","printer_name":"P"})")
                              << "10.0.0.7|6101||p|P"
                              << "network";
        // An unknown connection falls back to system by itself, and the queue "Q" survives.
        QTest::newRow("unknown connection keeps the rest") << text(R"({"connection":"usb","queue":"Q"})") << "|9100|Q||"
                                                           << "system";
        QTest::newRow("connection not text keeps the rest") << text(R"({"connection":3,"host":"h"})") << "h|9100|||"
                                                            << "system";
        QTest::newRow("nulls take the defaults") << text(R"({"host":null,"port":null,"queue":"Q"})") << "|9100|Q||"
                                                 << "system";
        // Reading checks that the port is a whole number within int, not that it is a usable port,
        // so -4 passes through.
        QTest::newRow("any whole port") << text(R"({"port":-4})") << "|-4|||"
                                        << "system";
        // The queue is well formed, yet it is lost too: one unreadable field returns the whole
        // set-up to its defaults. The next two rows show the same with a good host beside a bad
        // port.
        QTest::newRow("host a number spoils all") << text(R"({"host":5,"queue":"Q"})") << "|9100|||"
                                                  << "system";
        QTest::newRow("port a text spoils all") << text(R"({"port":"9100","host":"h"})") << "|9100|||"
                                                << "system";
        QTest::newRow("port beyond int spoils all") << text(R"({"port":99999999999,"host":"h"})") << "|9100|||"
                                                    << "system";
        QTest::newRow("not JSON") << text("{host") << "|9100|||"
                                  << "system";
        QTest::newRow("not an object") << text(R"(["network"])") << "|9100|||"
                                       << "system";
    }
    void bothPrintersReadAlike()
    {
        QFETCH(std::optional<QString>, stored);
        QFETCH(QString, fields);
        QFETCH(QString, connection);
        const ReceiptPrinterSetup receipt = ReceiptPrinterSetup::fromJsonString(stored);
        const LabelPrinterSetup label = LabelPrinterSetup::fromJsonString(stored);
        QCOMPARE(commonFields(receipt), fields);
        QCOMPARE(commonFields(label), fields);
        // The connections are compared by name, so one text column can serve both printers.
        QCOMPARE(receiptConnectionName(receipt.connection), connection);
        QCOMPARE(labelConnectionName(label.connection), connection);
    }
};

POS_TEST_GUILESS_MAIN(PrinterSetupReaderTest)
#include "printer_setup_reader_test.moc"
