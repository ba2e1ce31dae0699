#include "widgets/controls/message_bar.h"

#include <QTest>

#include "support/fake_clock.h"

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
        QTRY_VERIFY(!first);
        clock.advanceMs(1999);
        QVERIFY(second && second->isVisible());
        clock.advanceMs(1);
        QTRY_VERIFY(!second);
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
        QTRY_VERIFY(!bar);
    }
};

QTEST_MAIN(MessageBarTest)
#include "message_bar_test.moc"
