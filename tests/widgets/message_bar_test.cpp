#include "widgets/controls/message_bar.h"

#include <QTest>
#include <QToolButton>

#include "support/fake_clock.h"
#include "support/test_main.h"

using namespace pos;

class MessageBarTest : public QObject {
    Q_OBJECT

private slots:
    // Shown in the context's window for 2 s; a newer message replaces it.
    void staysTwoSecondsAndANewerOneReplacesIt()
    {
        pos::test::FakeClock clock;
        QWidget window;
        window.resize(800, 600);
        auto* inner = new QWidget(&window);
        window.show();

        QCOMPARE(MessageBar::hostOf(inner), &window);
        QCOMPARE(MessageBar::hostOf(nullptr), nullptr);
        QVERIFY(!MessageBar::showIn(nullptr, QStringLiteral("lost"), clock));

        QPointer<MessageBar> first
            = MessageBar::showIn(MessageBar::hostOf(inner), QStringLiteral("Bill 1 is not on this till."), clock);
        QVERIFY(first && first->isVisible());
        QCOMPARE(first->parentWidget(), &window);
        QVERIFY(first->geometry().bottom() < window.height());
        QVERIFY(window.rect().contains(first->geometry()));

        clock.advanceMs(1500);
        QPointer<MessageBar> second = MessageBar::showIn(&window, QStringLiteral("Bill 2 is not on this till."), clock);
        POS_TRY_VERIFY(!first);
        clock.advanceMs(1999);
        QVERIFY(second && second->isVisible());
        clock.advanceMs(1);
        POS_TRY_VERIFY(!second);
    }

    // A page's message goes with the page: the next page shown in the
    // window never has it standing over it.
    void goesWithThePageThatShowedIt()
    {
        pos::test::FakeClock clock;
        QWidget window;
        window.resize(800, 600);
        auto* column = new QWidget(&window);
        auto* first = new QWidget(column);
        first->setProperty("role", "page");
        auto* inner = new QWidget(first);
        inner->setProperty("role", "page"); // a part styled like a page
        window.show();
        QPointer<MessageBar> timed = MessageBar::showIn(MessageBar::hostOf(inner), QStringLiteral("Added Tea"), clock);
        QVERIFY(timed && timed->isVisible());
        // The inner part going does not take it away; the page going does.
        inner->hide();
        QVERIFY(timed && timed->isVisible());
        first->hide();
        POS_TRY_VERIFY(!timed);

        // One with an action too, and a page that is deleted.
        auto* second = new QWidget(column);
        second->setProperty("role", "page");
        second->show();
        QPointer<MessageBar> waiting = MessageBar::showIn(&window, QStringLiteral("Added Tea"),
            MessageAction{QStringLiteral("Open Billing"), [] {}});
        QVERIFY(waiting && waiting->isVisible());
        delete second;
        POS_TRY_VERIFY(!waiting);

        // With no page in the window, it stays its time.
        QPointer<MessageBar> bare = MessageBar::showIn(&window, QStringLiteral("Saved"), clock);
        QVERIFY(bare && bare->isVisible());
        clock.advanceMs(2000);
        POS_TRY_VERIFY(!bare);
    }

    // A screen may keep its sentence up longer (the settings cards: 4 s).
    void staysForTheDurationGiven()
    {
        pos::test::FakeClock clock;
        QWidget window;
        window.resize(800, 600);
        window.show();
        QPointer<MessageBar> bar = MessageBar::showIn(&window, QStringLiteral("Settings saved"), clock, std::chrono::seconds(4));
        clock.advanceMs(3999);
        QVERIFY(bar && bar->isVisible());
        clock.advanceMs(1);
        POS_TRY_VERIFY(!bar);
    }

    // A bar with an action waits for the cashier: no timer takes it away,
    // the action runs once and closes it, the dismiss button closes it
    // without running it.
    void anActionStaysUntilUsedOrDismissed()
    {
        pos::test::FakeClock clock;
        QWidget window;
        window.resize(800, 600);
        window.show();
        int opened = 0;
        QPointer<MessageBar> bar = MessageBar::showIn(
            &window, QStringLiteral("Added Tea to the bill"), MessageAction{QStringLiteral("Open Billing"), [&] { ++opened; }});
        QVERIFY(bar && bar->hasAction());
        auto* action = bar->findChild<QToolButton*>(QStringLiteral("messageBarAction"));
        QVERIFY(action);
        QCOMPARE(action->text(), QStringLiteral("Open Billing"));
        QVERIFY(window.rect().contains(bar->geometry()));
        QVERIFY(bar->rect().contains(action->geometry()));
        clock.advanceMs(60000);
        QCoreApplication::processEvents();
        QVERIFY(bar && bar->isVisible());
        QTest::mouseClick(action, Qt::LeftButton);
        QCOMPARE(opened, 1);
        POS_TRY_VERIFY(!bar);

        QPointer<MessageBar> again = MessageBar::showIn(
            &window, QStringLiteral("Added Dal to the bill"), MessageAction{QStringLiteral("Open Billing"), [&] { ++opened; }});
        QTest::mouseClick(again->findChild<QToolButton*>(QStringLiteral("messageBarDismiss")), Qt::LeftButton);
        POS_TRY_VERIFY(!again);
        QCOMPARE(opened, 1);

        // A plain message after it times out as before.
        QPointer<MessageBar> plain
            = MessageBar::showIn(&window, QStringLiteral("Tea is out of stock."), clock, std::chrono::seconds(3));
        QVERIFY(!plain->hasAction());
        clock.advanceMs(3000);
        POS_TRY_VERIFY(!plain);
    }
};

POS_TEST_MAIN(MessageBarTest)
#include "message_bar_test.moc"
