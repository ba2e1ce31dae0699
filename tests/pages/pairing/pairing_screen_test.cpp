/*
 * Runs the pairing screen against a fake backend: codes typed or pasted, double presses, each kind
 * of failure, and the question asked before unsent bills are dropped. A test and its screen read
 * the same pairing controller from the till's container, so waiting for its busy flag to fall
 * tells when an attempt has ended. Results are checked on both sides, in the labels on the screen
 * and in the requests, secrets, config and bill queue behind them.
 */
#include "features/pairing/pairing_providers.h"
#include "pages/pairing/pairing_screen.h"
#include "support/test_main.h"
#include "support/till_fixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QtTest>
#include <algorithm>

using namespace pos;

namespace {


} // namespace

class PairingScreenTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TillFixture> m_till;

    // Read from the container, the controller is the one the tests watch. The caller owns the
    // window and must let it go before cleanup drops the till, as a local in the test does.
    std::unique_ptr<PairingScreen> screen()
    {
        auto s = std::make_unique<PairingScreen>(m_till->container.read(pairingControllerProvider));
        s->resize(1280, 800);
        s->show();
        return s;
    }
    // Types the code and presses Enter; gives the sentence under the field
    // once the pairing has ended.
    QString submit(PairingScreen& s, const QString& code)
    {
        auto* field = test::part<QLineEdit>(&s, QStringLiteral("pairingCode"));
        // keyClicks adds to what is there, so a second submit on the same screen would otherwise
        // send both codes joined.
        field->clear();
        QTest::keyClicks(field, code);
        QTest::keyClick(field, Qt::Key_Return);
        std::shared_ptr<PairingController> pairing = m_till->container.read(pairingControllerProvider);
        // Relies on the key press having set busy before it returns; if it had not, the wait would
        // end at once and the label would still show the former result.
        if (!QTest::qWaitFor([&] { return !pairing->state().busy; }, pos::test::kWaitMs)) {
            // No test expects this text, so a timeout fails the caller's comparison instead of
            // passing for an answer.
            return QStringLiteral("(still busy)");
        }
        auto* error = test::part<QLabel>(&s, QStringLiteral("pairingError"));
        // An empty result means no error is shown. That covers a finished pairing, but also one
        // that stopped to ask about the bills.
        return error->isVisible() ? error->text() : QString();
    }

private slots:
    void init() { m_till = std::make_unique<test::TillFixture>(); }
    void cleanup() { m_till.reset(); }

    // Pair pressed twice in quick succession sends one pairing request.
    void pairPressedTwiceActsOnce()
    {
        auto s = screen();
        auto* field = test::part<QLineEdit>(s.get(), QStringLiteral("pairingCode"));
        QTest::keyClicks(field, QStringLiteral("DEMO-1234"));
        auto* pair = test::part<QPushButton>(s.get(), QStringLiteral("pairingSubmit"));
        QTest::mouseClick(pair, Qt::LeftButton);
        // The second click follows without waiting for an answer, while the first attempt is still
        // under way.
        QTest::mouseClick(pair, Qt::LeftButton);
        std::shared_ptr<PairingController> pairing = m_till->container.read(pairingControllerProvider);
        QVERIFY(QTest::qWaitFor([&] { return !pairing->state().busy; }, pos::test::kWaitMs));
        int pairs = 0;
        // Counted at the backend, so a double request shows even if the screen looks right. Only
        // paths of two parts ending in "pair", such as /terminal/pair, count; the till's other
        // requests are passed over.
        for (const auto& request : m_till->fx.backend.requests()) {
            pairs += request.segments.size() == 2 && request.segments[1] == "pair" ? 1 : 0;
        }
        QCOMPARE(pairs, 1);
        QVERIFY(!test::part<QLabel>(s.get(), QStringLiteral("pairingError"))->isVisible());
    }

    void filtersTheCode_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("plain") << "DEMO-1234"
                               << "DEMO-1234";
        // Leading and inner spaces stay and small letters are not raised, so the field shows what
        // was typed.
        QTest::newRow("space and case kept") << " ab 12"
                                             << " ab 12";
        QTest::newRow("underscore and slash dropped") << "AB_12/CD"
                                                      << "AB12CD";
        QTest::newRow("non-ASCII dropped") << QStringLiteral("ÅB€12") << "B12";
        // Twelve characters fit: of these thirteen letters the last one, M, is refused and the
        // first twelve stay.
        QTest::newRow("thirteenth refused") << "ABCDEFGHIJKLM"
                                            << "ABCDEFGHIJKL";
    }
    void filtersTheCode()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        auto s = screen();
        auto* field = test::part<QLineEdit>(s.get(), QStringLiteral("pairingCode"));
        // Typed key by key (the test's keyboard has ASCII keys only).
        if (std::all_of(typed.begin(), typed.end(), [](QChar c) { return c.unicode() < 128; })) {
            // Skipped for the row with non-ASCII letters, which only the paste below covers.
            QTest::keyClicks(field, typed);
            QCOMPARE(field->text(), kept);
        }
        // A paste goes through the same filter.
        field->clear();
        // The field was emptied first, so all twelve places are free and the limit applies to the
        // pasted text alone.
        QGuiApplication::clipboard()->setText(typed);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(field->text(), kept);
    }

    // Each failure's sentence; the field keeps its text.
    void failureSentences_data()
    {
        // The status also picks the setup: above 0 the backend is forced to give that answer, 0
        // lets it judge a wrong code by itself, and -1 stops it so that nothing answers.
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("401 wrong code") << 0 << QString()
                                        << "That pairing code isn't valid or has expired. Ask a manager for a new one.";
        // The server's "slow down" is not shown, nor is "boom" for a 500. Only a 409 passes its
        // message on, with a fixed sentence when it has none.
        QTest::newRow("429") << 429 << R"({"error":{"message":"slow down"}})"
                             << "Too many wrong codes. Wait a few minutes and try again.";
        QTest::newRow("409 with message") << 409 << R"({"error":{"message":"This terminal is paired with another PC."}})"
                                          << "This terminal is paired with another PC.";
        QTest::newRow("409 without message") << 409 << R"({"error":{"code":"conflict"}})"
                                             << "This terminal cannot be paired right now.";
        QTest::newRow("500") << 500 << R"({"error":{"message":"boom"}})"
                             << "Pairing failed. Please try again.";
        QTest::newRow("no network") << -1 << QString() << "No internet connection. Pairing needs to be online.";
    }
    void failureSentences()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, sentence);
        if (status > 0) {
            m_till->fx.backend.forceAnswer("POST", "/terminal/pair", status, body.toStdString());
        } else if (status < 0) {
            m_till->fx.backend.stop();
        }
        auto s = screen();
        // Only the row with status 0 sends a wrong code. The others send the good one, so their
        // failure can come only from the forced answer or the stopped backend.
        const QString code = status == 0 ? QStringLiteral("WRONG-1") : QStringLiteral("DEMO-1234");
        QCOMPARE(submit(*s, code), sentence);
        QCOMPARE(test::part<QLineEdit>(s.get(), QStringLiteral("pairingCode"))->text(), code);
        // Nothing half-paired is left behind.
        QVERIFY(!m_till->fx.secrets->entries.contains(SecureStore::kRefreshToken));
    }

    // A re-pair with another terminal names the bills it would drop; "Keep
    // the bills" loses nothing, and the wipe happens only when confirmed.
    void confirmsBeforeDroppingBills()
    {
        auto s = screen();
        // Pairs the till with the backend's own terminal first, since only a paired till has
        // something to lose in a re-pair.
        QCOMPARE(submit(*s, QStringLiteral("DEMO-1234")), QString());
        std::shared_ptr<AppDb> db = m_till->container.read(dbProvider);
        // Queues three bills, e0 to e2, which the question must name as "3 bills".
        for (int i = 0; i < 3; ++i) {
            test::await(db->enqueue(QStringLiteral("{\"event_id\":\"e%1\"}").arg(i)));
        }
        // Taken as a copy now, so it can tell later whether the refused re-pair touched the stored
        // token.
        const QString tokens = m_till->fx.secrets->entries.value(SecureStore::kRefreshToken);
        m_till->fx.backend.update([](fakebackend::BackendState& st) {
            // A copy of the paired terminal under a new id, with no install tied to it, so the
            // second code can lead to a terminal that differs from the current one.
            fakebackend::TerminalRecord other = st.terminals.front();
            other.id = "term_other";
            other.installId.clear();
            st.terminals.push_back(other);
        });
        m_till->fx.backend.addPairingCode("OTHER-1", "term_other", -1);

        // No error although nothing has been replaced yet: the controller is no longer busy, and
        // the screen waits for the choice.
        QCOMPARE(submit(*s, QStringLiteral("OTHER-1")), QString());
        auto* loss = test::part<QLabel>(s.get(), QStringLiteral("pairingLossText"));
        QVERIFY(loss->isVisible());
        QVERIFY2(loss->text().contains(QStringLiteral("3 bills")), qPrintable(loss->text()));
        QVERIFY(loss->text().contains(QStringLiteral("this PC's own terminal")));
        // Pairing is off while the question stands, so no new attempt can slip past it.
        QVERIFY(!test::part<QPushButton>(s.get(), QStringLiteral("pairingSubmit"))->isEnabled());

        QTest::mouseClick(test::part<QPushButton>(s.get(), QStringLiteral("pairingLossKeep")), Qt::LeftButton);
        QVERIFY(!loss->isVisible());
        // Keeping the bills must leave queue, config and token as they were, so all three are
        // compared; a switch of only one would leave the till half moved.
        QCOMPARE(test::await(db->queueReport()).unsent, qint64(3));
        QCOMPARE(test::await(db->getConfig())->terminalId, QString::fromLatin1(fakebackend::FakeBackend::kTerminalId));
        QCOMPARE(m_till->fx.secrets->entries.value(SecureStore::kRefreshToken), tokens);

        // The same code is sent again, so the attempt that was turned down must not have used it
        // up.
        QCOMPARE(submit(*s, QStringLiteral("OTHER-1")), QString());
        QTest::mouseClick(test::part<QPushButton>(s.get(), QStringLiteral("pairingLossWipe")), Qt::LeftButton);
        // The re-pair goes on after the click, so the config is polled. Once the new terminal id
        // is in it, the old bills must already be gone.
        POS_TRY_COMPARE(test::await(db->getConfig())->terminalId, QStringLiteral("term_other"));
        QCOMPARE(test::await(db->queueReport()).unsent, qint64(0));
    }
};

POS_TEST_MAIN(PairingScreenTest)
#include "pairing_screen_test.moc"
