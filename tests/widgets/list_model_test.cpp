/*
 * Gives a table model one list after another and checks the signals it sends to views and the rows
 * it shows afterwards. Lists are written as short strings that lines() parses, and lineModel()
 * builds a model with two columns and an integer key. A Recorder turns signals into strings, so a
 * case can compare their whole sequence, and compareRows() checks the contents. The Recorder holds
 * only what is emitted after it is connected, so the place where a case creates it matters. The
 * later cases also follow persistent indexes through random edits and a re-sort of a large list.
 */
#include "widgets/seams/list_model.h"

#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <QTest>

#include "support/test_main.h"

using namespace pos;

namespace {

struct Line {
    int id = 0;
    QString name;
    int qty = 1;
    bool operator==(const Line&) const = default;
};

using Lines = std::vector<Line>;
using LineModel = ListModel<Line, int>;

// The id alone is the key. "2b" and "2B" are therefore one row whose content changed, while "2b
// 2c" is a list that repeats a key.
std::unique_ptr<LineModel> lineModel()
{
    std::vector<ListColumn<Line>> columns{
        ListColumn<Line>(QStringLiteral("Item"), [](const Line& l) { return QVariant(l.name); }),
        ListColumn<Line>(QStringLiteral("Qty"), [](const Line& l) { return QVariant(l.qty); })
            .with(Qt::TextAlignmentRole, [](const Line&) { return QVariant(int(Qt::AlignRight | Qt::AlignVCenter)); }),
    };
    return std::make_unique<LineModel>(std::move(columns), [](const Line& l) { return l.id; });
}

// "1a 2b 3C": ids with their names, as the cases write lists.
Lines lines(const QString& text)
{
    Lines out;
    for (const QString& token : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        qsizetype digits = 0;
        // The leading digits are the id and the rest is the name, so "12tea" becomes id 12 with
        // name "tea". Without digits the id is 0, because toInt() gives 0 for an empty string. The
        // quantity keeps its default of 1.
        while (digits < token.size() && token[digits].isDigit()) {
            ++digits;
        }
        out.push_back(Line{token.left(digits).toInt(), token.mid(digits)});
    }
    return out;
}

// Both bounds are included and each name is "n": numbered(1, 400, 2) gives "1n 3n" up to "399n",
// and a negative step counts down. The step must not be 0, or the loop would not advance.
QString numbered(int from, int to, int step = 1)
{
    QStringList tokens;
    for (int i = from; step > 0 ? i <= to : i >= to; i += step) {
        tokens << QStringLiteral("%1n").arg(i);
    }
    return tokens.join(QLatin1Char(' '));
}

// The model's signals, row by row, as the cases expect them.
class Recorder : public QObject {
    Q_OBJECT

public:
    QStringList log;
    explicit Recorder(QAbstractItemModel* m)
    {
        connect(m, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) { log << QStringLiteral("remove %1-%2").arg(first).arg(last); });
        connect(m, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { log << QStringLiteral("insert %1-%2").arg(first).arg(last); });
        // The destination is a row number from before the move, as Qt defines it. In a list of
        // four, "move 0 to 4" puts the first row last, and "move 1 to 3" puts row 1 in front of
        // old row 3, where it ends up as row 2. The end of the moved range is not logged.
        connect(m, &QAbstractItemModel::rowsMoved, this, [this](const QModelIndex&, int first, int, const QModelIndex&, int to) {
            log << QStringLiteral("move %1 to %2").arg(first).arg(to);
        });
        connect(m, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& a, const QModelIndex& b) {
            log << QStringLiteral("change %1-%2").arg(a.row()).arg(b.row());
        });
        connect(m, &QAbstractItemModel::layoutChanged, this, [this] { log << QStringLiteral("layout"); });
        connect(m, &QAbstractItemModel::modelReset, this, [this] { log << QStringLiteral("reset"); });
    }
};

void compareRows(const LineModel& model, const Lines& expected)
{
    // A failed QCOMPARE returns from this helper, so the loop below runs only when the counts
    // agree and expected[row] stays in range.
    QCOMPARE(model.rowCount(), int(expected.size()));
    for (int row = 0; row < model.rowCount(); ++row) {
        QCOMPARE(model.data(model.index(row, 0)).toString(), expected[row].name);
        QCOMPARE(model.data(model.index(row, 1)).toInt(), expected[row].qty);
    }
    // The id has no column, so this comparison of whole lines is what would show a wrong one.
    QVERIFY(model.items() == expected);
}

} // namespace

class ListModelTest : public QObject {
    Q_OBJECT

private slots:
    void changesReachTheViewRowByRow_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("fill from empty") << ""
                                         << "1a 2b 3c" << QStringList{"insert 0-2"};
        QTest::newRow("insert in the middle") << "1a 2b 3c"
                                              << "1a 4d 5e 2b 3c" << QStringList{"insert 1-2"};
        // Insertions are listed from the top, in row numbers of the list as it grows: after 0z
        // goes in at row 0, the list has three rows and 3c is added as row 3.
        QTest::newRow("insert at both ends") << "1a 2b"
                                             << "0z 1a 2b 3c" << QStringList{"insert 0-0", "insert 3-3"};
        // Taking row 4 out first leaves rows 1 and 2 where they were, so both ranges can be read
        // as row numbers of the old list.
        QTest::newRow("remove two runs, bottom first") << "1a 2b 3c 4d 5e"
                                                       << "1a 4d" << QStringList{"remove 4-4", "remove 1-2"};
        QTest::newRow("change one") << "1a 2b 3c"
                                    << "1a 2B 3c" << QStringList{"change 1-1"};
        QTest::newRow("adjacent changes are one range") << "1a 2b 3c"
                                                        << "1A 2B 3c" << QStringList{"change 0-1"};
        QTest::newRow("same list says nothing") << "1a 2b 3c"
                                                << "1a 2b 3c" << QStringList{};
        QTest::newRow("move up") << "1a 2b 3c 4d"
                                 << "4d 1a 2b 3c" << QStringList{"move 3 to 0"};
        QTest::newRow("move down") << "1a 2b 3c 4d"
                                   << "2b 3c 4d 1a" << QStringList{"move 0 to 4"};
        QTest::newRow("swap") << "1a 2b 3c 4d"
                              << "1a 3c 2b 4d" << QStringList{"move 1 to 3"};
        QTest::newRow("reverse a short list") << "1a 2b 3c 4d"
                                              << "4d 3c 2b 1a" << QStringList{"move 2 to 4", "move 1 to 4", "move 0 to 4"};
        // The numbers refer to the list as it stands at each step. Removing row 1 leaves 1 3 4 5,
        // moving row 3 to the top gives 5 1 3 4, and inserting at row 3 gives 5 1 3 6 4. The
        // change comes last, so its row 2 is already a row of the new list.
        QTest::newRow("all at once") << "1a 2b 3c 4d 5e"
                                     << "5e 1a 3C 6f 4d" << QStringList{"remove 1-1", "move 3 to 0", "insert 3-3", "change 2-2"};
        QTest::newRow("clear") << "1a 2b 3c"
                               << "" << QStringList{"remove 0-2"};
        // Row by row, this reversal would take 79 moves, since just one line could stay in place.
        // The four-line reversal above is still sent as moves.
        QTest::newRow("a re-sort is one layout change") << numbered(1, 80) << numbered(80, 1, -1) << QStringList{"layout"};
        // Dropping the even ids leaves 200 separate gaps of one row each, and the model is
        // expected to answer with a single reset.
        QTest::newRow("a change in too many places resets") << numbered(1, 400) << numbered(1, 400, 2) << QStringList{"reset"};
    }

    void changesReachTheViewRowByRow()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, expected);
        auto model = lineModel();
        // The tester checks the model's consistency on its signals and reports problems as test
        // failures. It is attached before the first setItems() so that the initial fill is checked
        // too.
        QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        model->setItems(lines(from));
        // Connected after the first fill, so the log holds only the step from one list to the
        // other.
        Recorder recorder(model.get());

        model->setItems(lines(to));
        QCOMPARE(recorder.log, expected);
        compareRows(*model, lines(to));
    }

    void repeatedKeyIsShownWhole()
    {
        auto model = lineModel();
        QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        model->setItems(lines("1a 2b"));
        Recorder recorder(model.get());
        // An expected message that does not arrive fails the test, so this also checks that the
        // warning is given. It has to be set up before the call that warns.
        QTest::ignoreMessage(QtWarningMsg, "ListModel: a key repeats in the list; the view is reset");
        model->setItems(lines("1a 2b 2c"));
        QCOMPARE(recorder.log, QStringList{"reset"});
        compareRows(*model, lines("1a 2b 2c"));
        // Back to unique keys, from a list that had a repeat.
        QTest::ignoreMessage(QtWarningMsg, "ListModel: a key repeats in the list; the view is reset");
        model->setItems(lines("2b 3c"));
        compareRows(*model, lines("2b 3c"));
        // With unique keys on both sides the model goes back to row signals: 2b leaves from row 0.
        model->setItems(lines("3c"));
        QCOMPARE(recorder.log.last(), QStringLiteral("remove 0-0"));
    }

    void headersAndRolesComeFromTheColumns()
    {
        auto model = lineModel();
        model->setItems(lines("7tea"));
        QCOMPARE(model->columnCount(), 2);
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Item"));
        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Qty"));
        QCOMPARE(model->data(model->index(0, 1), Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
        // The alignment was given to the Qty column only, so the Item column answers this role
        // with an invalid QVariant.
        QVERIFY(!model->data(model->index(0, 0), Qt::TextAlignmentRole).isValid());
    }

    // Random edits of a bill, each checked against the list it should show,
    // with a remembered row (a selection) following its line.
    void followsASequenceOfEdits()
    {
        auto model = lineModel();
        QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        Recorder recorder(model.get());
        // The fixed seed gives the same edits on each run, so a failure can be repeated.
        QRandomGenerator random(7);
        Lines current;
        int nextId = 1;
        for (int step = 0; step < 300; ++step) {
            Lines next = current;
            const int edits = 1 + int(random.bounded(4));
            for (int e = 0; e < edits; ++e) {
                const int size = int(next.size());
                // The fifth choice, clearing the list, is open only at steps 49, 99 and so on up
                // to 299. Otherwise the list would seldom get long.
                switch (random.bounded(step % 50 == 49 ? 5 : 4)) {
                case 0: // add
                    // bounded(size + 1) can return size, which appends. Ids are handed out once
                    // and not reused, so no key repeats.
                    next.insert(next.begin() + random.bounded(size + 1), Line{nextId, QStringLiteral("item%1").arg(nextId)});
                    ++nextId;
                    break;
                case 1: // remove
                    if (size > 0) {
                        next.erase(next.begin() + random.bounded(size));
                    }
                    break;
                case 2: // change the quantity
                    if (size > 0) {
                        next[random.bounded(size)].qty += 1;
                    }
                    break;
                case 3: // move
                    if (size > 1) {
                        const int from = int(random.bounded(size));
                        const Line moved = next[from];
                        next.erase(next.begin() + from);
                        // The list is one shorter after the erase, so bounded(size) reaches up to
                        // its end and the line can land last.
                        next.insert(next.begin() + random.bounded(size), moved);
                    }
                    break;
                default: // now and then, clear the bill
                    next.clear();
                }
            }
            // Taken while the model still shows the current list, at its middle row: row 2 of
            // five, row 0 of one. An empty list gives an invalid index.
            const QPersistentModelIndex selected = current.empty() ? QModelIndex() : model->index(int(current.size()) / 2, 1);
            // Ids start at 1, which leaves 0 free to mean that nothing was selected.
            const int selectedId = selected.isValid() ? current[selected.row()].id : 0;

            model->setItems(next);
            compareRows(*model, next);
            if (selectedId != 0) {
                const auto still
                    = std::find_if(next.begin(), next.end(), [selectedId](const Line& l) { return l.id == selectedId; });
                if (still == next.end()) {
                    QVERIFY(!selected.isValid());
                } else {
                    QCOMPARE(selected.row(), int(still - next.begin()));
                    QCOMPARE(selected.column(), 1);
                }
            }
            current = std::move(next);
        }
        // One to four edits a step must not end in a reset, which would lose the selection.
        QVERIFY(!recorder.log.contains(QStringLiteral("reset")));
        // More than one signal a step on average shows that the edits did reach the recorder.
        QVERIFY(recorder.log.size() > 300);
    }

    // A catalogue-sized list: a few edits stay a few row signals, and a
    // re-sort keeps the remembered rows.
    void largeListChangesByRow()
    {
        constexpr int size = 100000;
        Lines items;
        items.reserve(size);
        for (int i = 0; i < size; ++i) {
            items.push_back(Line{i, QStringLiteral("item%1").arg(i)});
        }
        auto model = lineModel();
        model->setItems(items);
        Recorder recorder(model.get());

        Lines next = items;
        next.erase(next.begin() + 70000, next.begin() + 70010);
        next.erase(next.begin() + 500);
        next.insert(next.begin() + 20000, Line{size, QStringLiteral("new")});
        next[90000].qty = 3;
        // Takes the line at row 10 to row 59999 and shifts those between up by one. The new line
        // therefore slips from row 20000 to 19999, while row 90000 lies outside the rotated range.
        std::rotate(next.begin() + 10, next.begin() + 11, next.begin() + 60000);
        model->setItems(next);
        // The move is sent before the insertion. Without the new line the moved one belongs at row
        // 59998, and a downward move names the row after that, 59999.
        QCOMPARE(recorder.log,
            (QStringList{
                "remove 70000-70009", "remove 500-500", "move 10 to 59999", "insert 19999-19999", "change 90000-90000"}));
        compareRows(*model, next);

        const QPersistentModelIndex selected = model->index(12345, 0);
        const int selectedId = next[12345].id;
        // The list now has 99990 lines, so the selected one goes from row 12345 to 87644. Its id
        // was read beforehand because next[12345] is another line from here on.
        std::reverse(next.begin(), next.end());
        recorder.log.clear();
        model->setItems(next);
        QCOMPARE(recorder.log, QStringList{"layout"});
        QCOMPARE(model->at(selected.row()).id, selectedId);
    }
};

POS_TEST_MAIN(ListModelTest)
#include "list_model_test.moc"
