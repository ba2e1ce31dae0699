#include "pages/billing/held_bills_dialog.h"

#include <QLabel>
#include <QToolButton>
#include <QPushButton>
#include <QtTest>

#include "pages/billing/cart_fixture.h"

using namespace pos;
using pos::test::CartItemSpec;

class HeldBillsDialogTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::CartTill> m_till;

    QStringList labels(HeldBillsDialog& d)
    {
        QStringList out;
        for (QWidget* row : d.findChildren<QWidget*>(QStringLiteral("heldBill"))) {
            if (row->isVisibleTo(&d)) {
                out << row->findChild<QLabel*>(QStringLiteral("heldBillLabel"))->text();
            }
        }
        return out;
    }
    QList<QWidget*> rows(HeldBillsDialog& d)
    {
        QList<QWidget*> out;
        for (QWidget* row : d.findChildren<QWidget*>(QStringLiteral("heldBill"))) {
            if (row->isVisibleTo(&d)) {
                out << row;
            }
        }
        return out;
    }
    void holdBill(const QStringList& ids)
    {
        for (const QString& id : ids) {
            test::await(m_till->cart()->addById(id));
        }
        test::await(m_till->cart()->hold());
    }

private slots:
    void init()
    {
        m_till = std::make_unique<test::CartTill>();
        m_till->stock({{QStringLiteral("tea"), QStringLiteral("Tea"), 1000}, {QStringLiteral("dal"), QStringLiteral("Dal"), 2000},
            {QStringLiteral("rice"), QStringLiteral("Rice"), 3000}});
    }
    void cleanup() { m_till.reset(); }

    void emptyList()
    {
        HeldBillsDialog d(m_till->till.container);
        d.show();
        QVERIFY(test::part<QLabel>(&d, QStringLiteral("heldBillsEmpty"))->isVisible());
        QCOMPARE(test::part<QLabel>(&d, QStringLiteral("heldBillsEmpty"))->text(), QStringLiteral("No bills are on hold."));
        QTest::mouseClick(test::part<QPushButton>(&d, QStringLiteral("heldBillsClose")), Qt::LeftButton);
        QVERIFY(!d.isVisible());
    }

    // Newest first with label and time; recalling into a bill in progress
    // parks that bill first and closes the dialog.
    void recallIntoABillInProgress()
    {
        holdBill({QStringLiteral("tea")});
        holdBill({QStringLiteral("dal"), QStringLiteral("rice")});
        test::await(m_till->cart()->addById(QStringLiteral("rice")));

        HeldBillsDialog d(m_till->till.container);
        d.resize(520, 400);
        d.show();
        QTRY_COMPARE(rows(d).size(), 2);
        QVERIFY(!test::part<QLabel>(&d, QStringLiteral("heldBillsEmpty"))->isVisible());
        const QStringList shown = labels(d);
        QVERIFY2(shown[0].startsWith(QStringLiteral("Dal +1 more - ")), qPrintable(shown[0]));
        QVERIFY2(shown[1].startsWith(QStringLiteral("Tea - ")), qPrintable(shown[1]));
        const std::vector<HeldBillRow> held = *m_till->till.container.read(heldBillsProvider)->state().value;
        QCOMPARE(rows(d)[0]->findChild<QLabel*>(QStringLiteral("heldBillTime"))->text(), HeldBillsDialog::heldAt(held[0].createdAt));

        QTest::mouseClick(rows(d)[1]->findChild<QPushButton*>(QStringLiteral("heldBillRecall")), Qt::LeftButton);
        QTRY_VERIFY(!d.isVisible());
        QCOMPARE(m_till->lines(), QStringList{"teax1"});
        QTRY_COMPARE(labels(d).size(), 2);
        QVERIFY(labels(d)[0].startsWith(QStringLiteral("Rice - ")));
        QVERIFY(labels(d)[1].startsWith(QStringLiteral("Dal +1 more - ")));
    }

    // Discard deletes at once, without asking.
    void discardAtOnce()
    {
        holdBill({QStringLiteral("tea")});
        holdBill({QStringLiteral("dal")});
        HeldBillsDialog d(m_till->till.container);
        d.show();
        QTRY_COMPARE(rows(d).size(), 2);
        auto* discard = rows(d)[0]->findChild<QToolButton*>(QStringLiteral("heldBillDiscard"));
        QCOMPARE(discard->toolTip(), QStringLiteral("Discard"));
        QTest::mouseClick(discard, Qt::LeftButton);
        QTRY_COMPARE(rows(d).size(), 1);
        QVERIFY(labels(d)[0].startsWith(QStringLiteral("Tea - ")));
        QVERIFY(d.isVisible());
        // No question was asked.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            QVERIFY(w == &d || !w->isVisible() || !qobject_cast<QDialog*>(w));
        }
    }
};

QTEST_MAIN(HeldBillsDialogTest)
#include "held_bills_dialog_test.moc"
