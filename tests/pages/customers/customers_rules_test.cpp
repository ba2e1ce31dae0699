/*
 * Checks the customers page's rules as plain functions, without a window, backend or clock: which
 * customer to show, what the list says, how numbers read, where the layout changes and which
 * business lines appear. The larger tests are tables, where a _data slot supplies the rows and the
 * slot of the same name runs once for each. Empty strings and negative numbers in those tables
 * stand for absent values and are turned into unset optionals before the call. The width checks
 * take both sides of each limit.
 */
#include "pages/customers/customers_rules.h"

#include <QtTest>

#include "support/test_main.h"

using namespace pos;
using namespace pos::customers;

namespace {

// The id doubles as the name, so a list of customers can be written as a list of letters.
Customer named(const QString& id)
{
    Customer c;
    c.id = id;
    c.name = id;
    return c;
}

} // namespace

class CustomersRulesTest : public QObject {
    Q_OBJECT

private slots:
    void shownCustomer_data()
    {
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("shown");
        QTest::newRow("nothing tapped: the first") << QStringList{"a", "b", "c"} << ""
                                                   << "a";
        QTest::newRow("tapped and listed") << QStringList{"a", "b", "c"} << "c"
                                           << "c";
        // A tapped customer who is no longer listed gives way to the first one. With an empty list
        // there is nothing to fall back on and no id comes back.
        QTest::newRow("tapped, dropped out: the first") << QStringList{"a", "b"} << "c"
                                                        << "a";
        QTest::newRow("empty list: none") << QStringList{} << "c"
                                          << "";
    }
    void shownCustomer()
    {
        QFETCH(QStringList, listed);
        QFETCH(QString, selected);
        QFETCH(QString, shown);
        QList<Customer> customers;
        for (const QString& id : listed) {
            customers.append(named(id));
        }
        // An empty cell means that nothing was tapped, which the function expects as nullopt and
        // not as an empty id.
        const auto got = shownCustomerId(customers, selected.isEmpty() ? std::nullopt : std::optional(selected));
        // A missing result becomes a null string, which Qt compares as equal to the empty string
        // in the table.
        QCOMPARE(got.value_or(QString()), shown);
    }

    void message_data()
    {
        QTest::addColumn<bool>("failed");
        QTest::addColumn<bool>("offline");
        QTest::addColumn<bool>("hasValue");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("text");
        QTest::newRow("loading") << false << false << false << "" << "Loading customers…";
        // The offline rows set failed as well, which fixes the order: being offline is told before
        // any other failure, with or without an earlier value.
        QTest::newRow("offline first") << true << true << false << "" << "Customers load when the till is online.";
        QTest::newRow("offline after a value") << true << true << true << "" << "Customers load when the till is online.";
        QTest::newRow("failed first") << true << false << false << "" << "Customers could not be loaded.";
        // A failure text of blanks counts as none, so the standard sentence is used. The next row
        // shows that real text from the server replaces it.
        QTest::newRow("failed after a value") << true << false << true << "  " << "Customers could not be loaded.";
        QTest::newRow("the server's sentence") << true << false << true << "Search is paused." << "Search is paused.";
        // The function is not told how many rows there are. With a value and no failure it gives
        // this sentence, so the caller must know that the list is empty.
        QTest::newRow("empty answer") << false << false << true << "" << "No customers match.";
    }
    void message()
    {
        QFETCH(bool, failed);
        QFETCH(bool, offline);
        QFETCH(bool, hasValue);
        QFETCH(QString, failure);
        QFETCH(QString, text);
        QCOMPARE(listMessage(failed, offline, hasValue, failure), text);
    }

    void commasAndItems()
    {
        QCOMPARE(commas(0), QStringLiteral("0"));
        QCOMPARE(commas(999), QStringLiteral("999"));
        QCOMPARE(commas(1000), QStringLiteral("1,000"));
        QCOMPARE(commas(1000000), QStringLiteral("1,000,000"));
        QCOMPARE(commas(-1234567), QStringLiteral("-1,234,567"));
        // The smallest qint64 has no positive counterpart in the type, so grouping the digits must
        // not rely on simply negating the number.
        QCOMPARE(commas(std::numeric_limits<qint64>::min()), QStringLiteral("-9,223,372,036,854,775,808"));
        QCOMPARE(itemsText(1), QStringLiteral("1 item"));
        QCOMPARE(itemsText(0), QStringLiteral("0 items"));
        QCOMPARE(itemsText(12), QStringLiteral("12 items"));
        QVERIFY(creditShowsGreen(125.5));
        // Zero credit is not green; an amount above it, such as 125.5, is.
        QVERIFY(!creditShowsGreen(0));
    }

    void breakpoints()
    {
        // Each pair stands one pixel apart around a limit, and the limit belongs to the wider
        // layout: 900 and up is natural, 520 to 899 is filled, below that two tabs share a line.
        QCOMPARE(tabsLayoutFor(900), TabsLayout::natural);
        QCOMPARE(tabsLayoutFor(899), TabsLayout::filled);
        QCOMPARE(tabsLayoutFor(520), TabsLayout::filled);
        QCOMPARE(tabsLayoutFor(519), TabsLayout::twoPerLine);
        QVERIFY(searchButtonBeside(560));
        QVERIFY(!searchButtonBeside(559));
        QVERIFY(detailWide(440));
        QVERIFY(!detailWide(439));
    }

    void businessLines_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<qint64>("overdue");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QString>("terms");
        // A limit of -1 stands for no credit limit. Such an account pays at billing, and its Terms
        // line says so.
        QTest::newRow("active, pays at billing")
            << "active"
            << "" << qint64(-1) << qint64(0) << QStringList{"Legal name", "GSTIN", "Price list", "Terms", "Owes"}
            << "Pays at billing";
        // Amounts are in minor units, 100 to the rupee, so 5000000 reads as ₹50,000.00. Overdue
        // money and a hold reason each add a line after the five fixed ones.
        QTest::newRow("on hold with a reason, overdue")
            << "on_hold"
            << "Cheque bounced" << qint64(5000000) << qint64(120000)
            << QStringList{"Legal name", "GSTIN", "Price list", "Terms", "Owes", "Overdue", "On hold"}
            << "Credit ₹50,000.00, 15 days";
        QTest::newRow("on hold without a reason")
            << "on_hold"
            << "" << qint64(5000000) << qint64(0) << QStringList{"Legal name", "GSTIN", "Price list", "Terms", "Owes"}
            << "Credit ₹50,000.00, 15 days";
    }
    void businessLines()
    {
        QFETCH(QString, status);
        QFETCH(QString, reason);
        QFETCH(qint64, limit);
        QFETCH(qint64, overdue);
        QFETCH(QStringList, labels);
        QFETCH(QString, terms);
        CustomerBusiness b;
        b.accountCode = QStringLiteral("BA-1");
        b.legalName = QStringLiteral("Ravi Traders");
        b.status = status;
        if (!reason.isEmpty()) {
            b.holdReason = reason;
        }
        if (limit >= 0) {
            b.creditLimitMinor = limit;
        }
        // Set for every row, the one without a limit included, so "Pays at billing" follows from
        // the missing limit and not from missing days.
        b.creditDays = 15;
        b.overdueMinor = overdue;
        QStringList got;
        QString gotTerms;
        // The qualifier is needed because the slot of the same name hides the function inside this
        // class.
        for (const BusinessLine& line : customers::businessLines(b)) {
            got << line.label;
            if (line.label == QLatin1String("Terms")) {
                gotTerms = line.value;
            }
            // No tax number was set above, so this line has to say so instead of staying blank or
            // dropping out.
            if (line.label == QLatin1String("GSTIN")) {
                QCOMPARE(line.value, QStringLiteral("Unregistered"));
            }
            // These checks run only if the line is there. That it is there, and in the right
            // place, is settled by comparing the labels after the loop.
            if (line.label == QLatin1String("On hold")) {
                QCOMPARE(line.value, reason);
                QCOMPARE(line.ink, BusinessLine::Ink::onHold);
            }
        }
        QCOMPARE(got, labels);
        QCOMPARE(gotTerms, terms);
        // The status alone decides this: an account on hold without a reason still counts as on
        // hold, though it gets no such line.
        QCOMPARE(isOnHold(b), status == QLatin1String("on_hold"));
    }
};

POS_TEST_GUILESS_MAIN(CustomersRulesTest)
#include "customers_rules_test.moc"
