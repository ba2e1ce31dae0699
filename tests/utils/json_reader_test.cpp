/*
 * Checks how a required object is read from a JSON record: the reader either hands back the object
 * under the key or throws an exception whose text names the record and the key. Each row gives a
 * body and the expected message, with an empty message for bodies that must be accepted.
 */
#include "utils/json_reader.h"

#include <QTest>

#include "support/test_main.h"

using namespace pos;

class JsonReaderTest : public QObject {
    Q_OBJECT

private slots:
    // A required object: the one under the key, or the record refused with
    // the same words an optional object's checks give.
    void requiredObject_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("failure");
        QTest::newRow("present") << QByteArray(R"({"counts":{"all":3}})") << QString();
        QTest::newRow("empty object") << QByteArray(R"({"counts":{}})") << QString();
        QTest::newRow("missing") << QByteArray(R"({"count":{}})") << QStringLiteral(R"(Totals: "counts" is missing)");
        // A null value counts as missing, while a value of another type, even an empty list, gets
        // the message about not being an object.
        QTest::newRow("null") << QByteArray(R"({"counts":null})") << QStringLiteral(R"(Totals: "counts" is missing)");
        QTest::newRow("a list") << QByteArray(R"({"counts":[]})") << QStringLiteral(R"(Totals: "counts" is not an object)");
        QTest::newRow("a number") << QByteArray(R"({"counts":3})") << QStringLiteral(R"(Totals: "counts" is not an object)");
    }
    void requiredObject()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, failure);
        const Json json = Json::parse(body.toStdString());
        const detail::JsonReader r(json, "Totals");
        try {
            const Json& counts = r.object("counts");
            // Reaching the next check means nothing was thrown, so a row that expects a message
            // has to fail there.
            QVERIFY2(failure.isEmpty(), "refused nothing");
            // Comparing addresses shows that the reader returns a reference into the parsed
            // document and not a copy, so the document must outlive it.
            QCOMPARE(&counts, &json.at("counts"));
        } catch (const RecordFormatException& e) {
            QCOMPARE(QString::fromUtf8(e.what()), failure);
        }
    }
};

POS_TEST_APPLESS_MAIN(JsonReaderTest)
#include "json_reader_test.moc"
