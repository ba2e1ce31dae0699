/*
 * Checks how a row of JSON yields its id, how a selected id finds its index, and what a model and
 * table make of finished rows. Each function ending in _data fills a table, and Qt Test runs the
 * function of the same name once for each of its lines. The last test works on one model in two
 * steps: it reads the cells by role first, then hands the same model to a RecordTable and has it
 * painted.
 */
#include "utils/json.h"
#include "widgets/list/back_office_row.h"
#include "widgets/list/record_table.h"
#include "widgets/seams/list_model.h"

#include <QTest>

#include "support/test_main.h"

using namespace pos;

class BackOfficeRowTest : public QObject {
    Q_OBJECT

private slots:
    void idOfAServerRow_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("id");
        QTest::newRow("text") << R"({"id": "ca_1"})"
                              << "ca_1";
        QTest::newRow("number") << R"({"id": 42})"
                                << "42";
        // A missing id and a null id both give an empty string rather than an exception or the
        // word "null".
        QTest::newRow("none") << R"({"name": "x"})"
                              << "";
        QTest::newRow("null") << R"({"id": null})"
                              << "";
    }
    void idOfAServerRow()
    {
        QFETCH(QString, json);
        QFETCH(QString, id);
        QCOMPARE(BackOfficeRow::idOf(Json::parse(json.toStdString())), id);
    }

    void highlightedRow_data()
    {
        QTest::addColumn<std::optional<QString>>("selected");
        QTest::addColumn<int>("index");
        QTest::newRow("none selected") << std::optional<QString>() << -1;
        QTest::newRow("a row's id") << std::optional<QString>(QStringLiteral("b")) << 1;
        QTest::newRow("no row has it") << std::optional<QString>(QStringLiteral("z")) << -1;
        // The third row below has an empty id, and in Qt a null QString equals an empty one. A
        // plain comparison would therefore answer 2; the expected -1 keeps rows without an id from
        // ever being highlighted.
        QTest::newRow("an empty id matches no id-less row") << std::optional<QString>(QString()) << -1;
    }
    void highlightedRow()
    {
        QFETCH(std::optional<QString>, selected);
        QFETCH(int, index);
        const QList<BackOfficeRow> rows{{.id = "a", .title = "A", .subtitle = {}}, {.id = "b", .title = "B", .subtitle = {}}, {.id = "", .title = "C", .subtitle = {}}};
        QCOMPARE(BackOfficeRow::indexOfId(rows, selected), index);
    }

    // What each cell is given: no amount means no note either, and a pill
    // without a colour of its own is slate grey.
    void cellsOfARow()
    {
        ListModel<BackOfficeRow, QString> model(BackOfficeRow::columns(), [](const BackOfficeRow& r) { return r.id; });
        BackOfficeRow full{.id = "a",
            .title = "Ravi Traders",
            .subtitle = "29ABCDE1234F1Z5",
            .amount = "₹1,200.00",
            .amountNote = "due",
            .status = "Overdue",
            .statusColor = QColor(Qt::red)};
        // The note is set without an amount on purpose: the note's cell must still come back
        // invalid, not as "due" standing alone.
        BackOfficeRow bare{.id = "b", .title = "Sri Balaji", .subtitle = "", .amountNote = "due"};
        model.setItems(std::vector<BackOfficeRow>{full, bare});
        // The model's columns and the table's column descriptions are paired by position, so both
        // lists must have the same length and order: title, amount, status.
        QCOMPARE(model.columnCount(), BackOfficeRow::recordColumns().size());
        QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("Ravi Traders"));
        QCOMPARE(model.index(0, 0).data(RecordRole::subtitle).toString(), QStringLiteral("29ABCDE1234F1Z5"));
        QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("₹1,200.00"));
        QCOMPARE(model.index(0, 1).data(RecordRole::subtitle).toString(), QStringLiteral("due"));
        QCOMPARE(model.index(0, 2).data(RecordRole::tone).value<QColor>(), QColor(Qt::red));
        QVERIFY(!model.index(1, 1).data().isValid());
        QVERIFY(!model.index(1, 1).data(RecordRole::subtitle).isValid());
        QVERIFY(!model.index(1, 2).data().isValid());
        QCOMPARE(model.index(1, 2).data(RecordRole::tone).value<QColor>(), neutralTone());

        // The table works on the model by pointer, so the model is declared first and destroyed
        // last.
        RecordTable table(&model, {.columns = BackOfficeRow::recordColumns()});
        table.resize(600, 300);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table, pos::test::kWaitMs));
        QVERIFY(!table.grab().isNull()); // paints a written amount
    }
};

POS_TEST_MAIN(BackOfficeRowTest)
#include "back_office_row_test.moc"
