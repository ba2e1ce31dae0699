/*
 * Pins down how JSON from the back office becomes money in paise and lists of rows, and which
 * shapes are refused. Two table-driven tests parse a JSON text per row and either compare the
 * result or expect a RecordFormatException. minorOf and money are checked on the same input, so
 * the number and its formatted text cannot drift apart. A JSON null counts as zero for an amount
 * but is refused where rows are read.
 */
#include "features/backoffice/back_office_json.h"
#include "utils/fmt.h"

#include <QTest>

#include "support/test_main.h"

using namespace pos;

class BackOfficeJsonTest : public QObject {
    Q_OBJECT

private slots:
    void minorOfReadsPaise_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<qint64>("paise");
        QTest::addColumn<bool>("fails");
        QTest::newRow("whole") << "12345" << qint64(12345) << false;
        QTest::newRow("fraction dropped") << "12.9" << qint64(12) << false;
        // Rounding down would give -4 here; dropping the fraction gives -3.
        QTest::newRow("towards zero") << "-3.5" << qint64(-3) << false;
        QTest::newRow("null") << "null" << qint64(0) << false;
        QTest::newRow("digits as text") << "\"123\"" << qint64(0) << true;
        QTest::newRow("boolean") << "true" << qint64(0) << true;
        QTest::newRow("object") << "{}" << qint64(0) << true;
        // This is 2^64 - 1: it parses as an unsigned integer but is above the qint64 maximum of
        // 9223372036854775807, so it must throw rather than wrap to -1.
        QTest::newRow("beyond paise") << "18446744073709551615" << qint64(0) << true;
        // This one parses as a double, so the range has to be checked before the cast to an
        // integer.
        QTest::newRow("huge fraction") << "1e300" << qint64(0) << true;
    }
    void minorOfReadsPaise()
    {
        QFETCH(QString, json);
        QFETCH(qint64, paise);
        QFETCH(bool, fails);
        const Json value = Json::parse(json.toStdString());
        if (fails) {
            QVERIFY_THROWS_EXCEPTION(RecordFormatException, minorOf(value));
            QVERIFY_THROWS_EXCEPTION(RecordFormatException, money(value));
        } else {
            QCOMPARE(minorOf(value), paise);
            QCOMPARE(money(value), Fmt::minor(paise));
        }
    }

    void moneyOfNullIsZeroRupees() { QCOMPARE(money(Json()), Fmt::minor(0)); }

    void rowsOfReadsLists_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("key"); // "-" for none
        QTest::addColumn<int>("rows"); // -1: fails
        QTest::newRow("null entry under the key") << R"({"entries": null})"
                                                  << "entries" << 0;
        QTest::newRow("absent key") << R"({"other": []})"
                                    << "entries" << 0;
        QTest::newRow("object without a key") << R"({"entries": [{}]})"
                                              << "-" << 0;
        QTest::newRow("list under the key") << R"({"entries": [{"id": "a"}, {"id": "b"}]})"
                                            << "entries" << 2;
        // The key is passed but has no effect, because the value is already a list: three rows
        // come back.
        QTest::newRow("a list itself") << R"([{"id": "a"}, {"id": "b"}, {"id": "c"}])"
                                       << "entries" << 3;
        QTest::newRow("null") << "null"
                              << "entries" << -1;
        QTest::newRow("a number") << "3"
                                  << "-" << -1;
        QTest::newRow("not a list under the key") << R"({"entries": {"id": "a"}})"
                                                  << "entries" << -1;
        QTest::newRow("an element that is no object") << R"([{"id": "a"}, 4])"
                                                      << "-" << -1;
    }
    void rowsOfReadsLists()
    {
        QFETCH(QString, json);
        QFETCH(QString, key);
        QFETCH(int, rows);
        const Json value = Json::parse(json.toStdString());
        // The table cannot hold an absent optional, so "-" stands for it and cannot be used as a
        // real key here.
        const std::optional<QString> k = key == "-" ? std::nullopt : std::optional<QString>(key);
        if (rows < 0) {
            QVERIFY_THROWS_EXCEPTION(RecordFormatException, rowsOf(value, k));
            return;
        }
        const QList<Json> got = rowsOf(value, k);
        QCOMPARE(got.size(), rows);
        // Rows must come back in source order. With "entries" absent the default is an empty list,
        // and for the rows expecting 0 the loop below never indexes the source.
        const Json& source = value.is_array() ? value : value.value("entries", Json::array());
        for (int i = 0; i < rows; ++i) {
            QVERIFY(got[i] == source[static_cast<std::size_t>(i)]);
        }
    }
};

POS_TEST_GUILESS_MAIN(BackOfficeJsonTest)
#include "back_office_json_test.moc"
