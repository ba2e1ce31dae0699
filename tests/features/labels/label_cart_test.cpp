/*
 * Exercises a list of label lines in which one product can stand twice: once added by hand and
 * once under a label request, each line with its own copies. The tests take the list through
 * adding, editing, taking over a request and removing, and mostly compare the whole state, so the
 * order of lines is checked as well. A data-driven test then picks a store name out of an optional
 * terminal configuration. Each list test builds its own notifier, so nothing carries over between
 * cases.
 */
#include "core/db/tables/terminal_configs.h"
#include "features/labels/label_cart_notifier.h"
#include "features/labels/label_store_name_notifier.h"

#include <QtTest>

#include "support/test_main.h"

using namespace pos;

namespace {

using Lines = QList<LabelCartLine>;
const QString kReq = QStringLiteral("lr_1");

// A line without a request id is one added by hand; that is what tells it from a request's line
// for the same product.
LabelCartLine hand(const QString& v, int copies) { return LabelCartLine{v, copies, std::nullopt}; }
LabelCartLine fromReq(const QString& v, int copies) { return LabelCartLine{v, copies, kReq}; }

} // namespace

class LabelCartTest : public QObject {
    Q_OBJECT

private slots:
    void addingByHand()
    {
        LabelCartNotifier cart;
        cart.add(QStringLiteral("v1"));
        cart.add(QStringLiteral("v1"));
        QCOMPARE(cart.state(), Lines{hand(QStringLiteral("v1"), 2)});
        // 600 adds run past the cap: the line stops at 500 and the last 100 adds change nothing,
        // neither failing nor opening a second line.
        for (int i = 0; i < 600; ++i) {
            cart.add(QStringLiteral("v2"));
        }
        QCOMPARE(cart.state(), (Lines{hand(QStringLiteral("v1"), 2), hand(QStringLiteral("v2"), 500)}));
    }

    void settingCopies_data()
    {
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("copies");
        // Copies are held within 1 to 500, so setting 0 keeps the line with one copy instead of
        // removing it.
        QTest::newRow("0") << 0 << 1;
        QTest::newRow("negative") << -4 << 1;
        QTest::newRow("7") << 7 << 7;
        QTest::newRow("500") << 500 << 500;
        QTest::newRow("501") << 501 << 500;
    }
    void settingCopies()
    {
        QFETCH(int, asked);
        QFETCH(int, copies);
        LabelCartNotifier cart;
        cart.add(QStringLiteral("v1"));
        cart.addRequest(kReq, {{QStringLiteral("v1"), 3}});
        cart.setCopies(LabelCartLine::keyOf(QStringLiteral("v1"), kReq), asked);
        QCOMPARE(cart.state(), (Lines{hand(QStringLiteral("v1"), 1), fromReq(QStringLiteral("v1"), copies)}));
        // An unknown key is ignored; no line is made for it.
        cart.setCopies(QStringLiteral("absent"), 9);
        QCOMPARE(cart.state().size(), 2);
    }

    void takingOverARequest()
    {
        LabelCartNotifier cart;
        cart.add(QStringLiteral("v2"));
        // The 900 asked for v1 is cut to 500, and v3 with quantity 0 gets no line.
        cart.addRequest(kReq, {{QStringLiteral("v1"), 900}, {QStringLiteral("v2"), 4}, {QStringLiteral("v3"), 0}});
        QCOMPARE(cart.state(),
            (Lines{hand(QStringLiteral("v2"), 1), fromReq(QStringLiteral("v1"), 500), fromReq(QStringLiteral("v2"), 4)}));
        // Taken over again: nothing added, edited copies stay.
        cart.setCopies(LabelCartLine::keyOf(QStringLiteral("v2"), kReq), 9);
        cart.addRequest(kReq, {{QStringLiteral("v1"), 5}, {QStringLiteral("v2"), 4}});
        QCOMPARE(cart.state(),
            (Lines{hand(QStringLiteral("v2"), 1), fromReq(QStringLiteral("v1"), 500), fromReq(QStringLiteral("v2"), 9)}));
        // Adding by hand a product of the request makes or raises the hand line only.
        cart.add(QStringLiteral("v1"));
        // A new hand line goes to the end, after the request's lines.
        QCOMPARE(cart.state().last(), hand(QStringLiteral("v1"), 1));
        QCOMPARE(cart.state()[1], fromReq(QStringLiteral("v1"), 500));

        cart.removeRequest(kReq);
        QCOMPARE(cart.state(), (Lines{hand(QStringLiteral("v2"), 1), hand(QStringLiteral("v1"), 1)}));
        // The plain product id is the key of the hand line.
        cart.remove(QStringLiteral("v2"));
        QCOMPARE(cart.state(), Lines{hand(QStringLiteral("v1"), 1)});
        cart.clear();
        QVERIFY(cart.state().isEmpty());
    }

    void storeName_data()
    {
        QTest::addColumn<bool>("row");
        QTest::addColumn<std::optional<QString>>("legal");
        QTest::addColumn<QString>("name");
        QTest::newRow("no row") << false << std::optional<QString>() << QString();
        QTest::newRow("legal name") << true << std::optional<QString>(QStringLiteral("Sharma Kirana Pvt Ltd"))
                                    << QStringLiteral("Sharma Kirana Pvt Ltd");
        QTest::newRow("empty legal name") << true << std::optional<QString>(QString()) << QStringLiteral("Sharma Kirana");
        QTest::newRow("no legal name") << true << std::optional<QString>() << QStringLiteral("Sharma Kirana");
    }
    void storeName()
    {
        QFETCH(bool, row);
        QFETCH(std::optional<QString>, legal);
        QFETCH(QString, name);
        std::optional<TerminalConfig> terminal;
        // Without a row the name is empty. With one, the tenant name stands in when the legal name
        // is missing or empty.
        if (row) {
            terminal.emplace();
            terminal->tenantName = QStringLiteral("Sharma Kirana");
            terminal->legalName = legal;
        }
        QCOMPARE(LabelStoreNameNotifier::nameOf(terminal), name);
    }
};

POS_TEST_MAIN(LabelCartTest)
#include "label_cart_test.moc"
