#include "features/auth/session_controller_provider.h"
#include "pages/login/login_screen.h"
#include "pages/login/pin_entry.h"
#include "shell/till_fixture.h"

#include <QLabel>
#include <QtTest>
#include <stdexcept>

using namespace pos;
using namespace std::chrono_literals;

Q_DECLARE_METATYPE(pos::LoginResult)

namespace {

// PIN 123456 at 1000 iterations.
ServerCashier cashier(const QString& id, const QString& name)
{
    ServerCashier c;
    c.id = id;
    c.name = name;
    c.roles = {QStringLiteral("cashier")};
    c.pin = PinVerifier{QStringLiteral("pbkdf2_sha256"), 1000, QStringLiteral("a1b2c3d4e5f60718"),
        QStringLiteral("c2a9b9b001274dd56ab92e66ca15a7e890551f19754cdf1cfe77b103cb5f5653")};
    c.pinVersion = 1;
    c.updatedAt = QDateTime(QDate(2026, 1, 1), QTime(9, 0));
    return c;
}

} // namespace

class LoginScreenTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TillFixture> m_till;
    bool m_statusFails = false;

    QLabel* error(LoginScreen& s) { return test::part<QLabel>(&s, QStringLiteral("loginError")); }

private slots:
    void init()
    {
        m_till = std::make_unique<test::TillFixture>();
        m_statusFails = false;
        std::shared_ptr<AppDb> db = m_till->container.read(dbProvider);
        test::await(db->replaceCashiers({cashier(QStringLiteral("u1"), QStringLiteral("Asha"))}));
        // The status check before each PIN stands in for a failing database.
        LoginHooks hooks;
        hooks.checkStatus = [this]() -> QCoro::Task<void> {
            if (m_statusFails) {
                throw std::runtime_error("database is locked");
            }
            co_return;
        };
        m_till->container.overrideWith(
            sessionControllerProvider, std::make_shared<SessionController>(*db, SystemClock::instance(), hooks));
    }
    void cleanup() { m_till.reset(); }

    void answerSentences_data()
    {
        QTest::addColumn<LoginResult>("answer");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("ok") << LoginResult(LoginOk{}) << QString();
        QTest::newRow("4 left") << LoginResult(LoginWrongPin{4}) << "Wrong PIN. 4 attempts left.";
        QTest::newRow("1 left") << LoginResult(LoginWrongPin{1}) << "Wrong PIN. 1 attempt left.";
        QTest::newRow("fresh lock-out") << LoginResult(LoginLockedOut{30000ms}) << "Too many attempts. Try again in 31s.";
        QTest::newRow("12.4 s left") << LoginResult(LoginLockedOut{12400ms}) << "Too many attempts. Try again in 13s.";
        QTest::newRow("gone") << LoginResult(LoginUnknownUser{}) << "This cashier is no longer active.";
    }
    void answerSentences()
    {
        QFETCH(LoginResult, answer);
        QFETCH(QString, sentence);
        QCOMPARE(loginAnswerSentence(answer), sentence);
    }

    // The digit rules: six at most, Enter with five does nothing, the
    // error stays on backspace and goes with the next digit.
    void digitRules()
    {
        PinEntry e = PinEntry{}.select(QStringLiteral("u1"));
        for (QChar d : QStringLiteral("1234567")) {
            e = e.addDigit(d);
        }
        QCOMPARE(e.digits, QStringLiteral("123456"));
        e = e.removeDigit();
        QCOMPARE(e.submitFor(std::nullopt), PinEntry::Submit::none);
        e = e.withAnswer(LoginWrongPin{2});
        QCOMPARE(e.digits, QString());
        e = e.removeDigit();
        QCOMPARE(e.error, QStringLiteral("Wrong PIN. 2 attempts left."));
        e = e.addDigit(u'1');
        QCOMPARE(e.error, std::nullopt);
        QCOMPARE(PinEntry{}.submitFor(std::nullopt), PinEntry::Submit::needCashier);
        QCOMPARE(PinEntry{}.submitFor(QStringLiteral("u1")), PinEntry::Submit::none);
    }

    // A login that fails with an error frees the keypad and says so.
    void failedCheckFreesTheKeypad()
    {
        LoginScreen s(m_till->container);
        s.resize(1280, 800);
        s.show();
        QTRY_VERIFY(s.findChild<QPushButton*>(QStringLiteral("cashierChip_u1")));
        QTest::mouseClick(s.findChild<QPushButton*>(QStringLiteral("cashierChip_u1")), Qt::LeftButton);
        m_statusFails = true;
        QTest::keyClicks(&s, QStringLiteral("123456"));
        QTest::keyClick(&s, Qt::Key_Enter);
        QTRY_COMPARE(error(s)->text(), QStringLiteral("Could not check the PIN. Try again."));
        QVERIFY(!s.entry().busy);
        QCOMPARE(s.entry().digits, QString());

        m_statusFails = false;
        QTest::keyClicks(&s, QStringLiteral("123456"));
        QCOMPARE(error(s)->text(), QString());
        QTest::mouseClick(test::part<QPushButton>(&s, QStringLiteral("pinKeySubmit")), Qt::LeftButton);
        QTRY_VERIFY(m_till->container.read(sessionControllerProvider)->state().session);
    }

    // The overlay for a cashier a sync removed.
    void overlayForRemovedCashier()
    {
        LoginScreen s(m_till->container, QStringLiteral("gone"));
        s.resize(1280, 800);
        s.show();
        QTRY_COMPARE(s.findChild<QLabel*>(QStringLiteral("authMessage"))->text(),
            QStringLiteral("Enter the PIN for this cashier to continue."));
        QVERIFY(!s.findChild<QWidget*>(QStringLiteral("loginCashiers")));
        QTest::keyClicks(&s, QStringLiteral("123456"));
        QTest::keyClick(&s, Qt::Key_Return);
        QTRY_COMPARE(error(s)->text(), QStringLiteral("This cashier is no longer active."));
    }
};

QTEST_MAIN(LoginScreenTest)
#include "login_screen_test.moc"
