/*
 * Checks how much of a NewSale goes on the customer's account, and that a SavedSale holds an equal
 * copy of the sale it was built from. The first check is table-driven: Qt Test runs the _data slot
 * to fill the rows, then runs the slot of the same name once per row.
 */
#include "models/new_sale.h"

#include <QTest>

#include "support/test_main.h"

using namespace pos;

class NewSaleTest : public QObject {
    Q_OBJECT

private slots:
    void onAccountMinor_data()
    {
        QTest::addColumn<QList<NewPayment>>("payments");
        QTest::addColumn<qint64>("expected");
        // Only the payment whose method is on_account counts, so 20000 of the 70000 is expected.
        // The qint64 casts matter because each value streamed into a row must have exactly its
        // column's type.
        QTest::newRow("cash and on account")
            << QList<NewPayment>{{"cash", 50000, std::nullopt}, {"on_account", 20000, std::nullopt}} << qint64(20000);
        QTest::newRow("no on-account payment")
            << QList<NewPayment>{{"cash", 50000, std::nullopt}, {"upi", 100, QStringLiteral("UPI123")}} << qint64(0);
        QTest::newRow("no payments") << QList<NewPayment>{} << qint64(0);
        // Repeated on-account payments add up, 150 + 250 = 400, and the card payment between them
        // is left out.
        QTest::newRow("two on-account payments") << QList<NewPayment>{{"on_account", 150, std::nullopt},
            {"card", 1, QStringLiteral("A1")}, {"on_account", 250, std::nullopt}}
                                                 << qint64(400);
        QTest::newRow("wallet credit is not on account")
            << QList<NewPayment>{{"wallet", 700, std::nullopt}, {"on_account", 300, std::nullopt}} << qint64(300);
    }
    void onAccountMinor()
    {
        QFETCH(QList<NewPayment>, payments);
        QFETCH(qint64, expected);
        NewSale sale;
        sale.payments = payments;
        QCOMPARE(sale.onAccountMinor(), expected);
    }

    // A saved sale carries the sale it was handed, field for field.
    void savedSaleCarriesTheSale()
    {
        // The figures agree: 2 x 10000 = 20000, less 1000 is 19000, and 18% tax of 3420 on top
        // gives 22420. Designated initialisers must keep the order in which NewSale declares its
        // fields.
        const NewSale sale{
            .cashierId = "c-1",
            .cashierName = "Asha",
            .pricesIncludeTax = false,
            .items = {{"v-1", "SKU1", "Tea", 2, 10000, 1000, 1800, 3420, 22420}},
            .payments = {{"cash", 22420, std::nullopt}},
            .subtotalMinor = 20000,
            .discountMinor = 1000,
            .taxMinor = 3420,
            .totalMinor = 22420,
            .customerName = QStringLiteral("Ravi"),
            .customerPhone = QStringLiteral("+919876543210"),
            .notes = std::nullopt,
            .account = SaleAccount{"acc-1", "Ravi Traders", QStringLiteral("29ABCDE1234F1Z5"), std::nullopt, 30},
            .customerPoRef = QStringLiteral("PO-7"),
        };
        const SavedSale saved{"BLR1-T1/00001", QDateTime(QDate(2026, 12, 13), QTime(21, 5)), sale};
        QCOMPARE(saved.sale, sale);
        QCOMPARE(saved.sale.account->creditDays, 30);
        // An == that answered true for any pair would pass the comparison above, so an empty sale
        // must differ.
        QVERIFY(!(saved.sale == NewSale{}));
    }
};

POS_TEST_APPLESS_MAIN(NewSaleTest)
#include "new_sale_test.moc"
