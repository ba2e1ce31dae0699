/*
 * Drives the business customer picker with searches that the test settles by hand, so it decides
 * when an answer comes, in which order, and whether it is a failure. scripted() gives the picker a
 * search function that records a PendingSearch in m_searches and returns the answerOf() coroutine,
 * which sleeps until answer() or fail() wakes it through deliver(). The last test swaps this for
 * an encrypted database in a temporary directory and goes through pickBusinessCustomer(). init()
 * and cleanup() give each test its own parent window.
 */
#include "core/db/app_db.h"
#include "core/db/db_provider.h"
#include "core/providers/notifier.h"
#include "core/storage/memory_secret_backend.h"
#include "pages/billing/business_customer_picker.h"
#include "widgets/controls/tinted_pill.h"

#include <QCoroSignal>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "support/fake_clock.h"
#include "support/pending_task.h"
#include "support/test_main.h"

using namespace pos;
using pos::test::PendingTask;

namespace {

// One search the test answers when it chooses, so answers can come out of order.
struct PendingSearch : Notifier {
    Q_OBJECT
public:
    QString text;
    bool answered = false;
    bool fails = false;
    // Set by answerOf() once it has woken, which is how deliver() knows that the waiting side has
    // seen the answer.
    bool taken = false;
    QList<BusinessAccountRow> rows;

    // The answer reaches the picker through the event loop.
    void deliver()
    {
        // The rows and flags have to be set before this signal, because answerOf() reads them as
        // soon as it resumes.
        emit changed();
        QVERIFY(QTest::qWaitFor([this] { return taken; }, pos::test::kWaitMs));
        // taken turns true before the coroutine returns or throws, so one more pass runs whatever
        // is still queued before the test looks at the picker.
        QCoreApplication::processEvents();
    }

    void answer(QList<BusinessAccountRow> r)
    {
        rows = std::move(r);
        answered = true;
        deliver();
    }
    void fail()
    {
        fails = true;
        answered = true;
        deliver();
    }
};

// The shared pointer is taken by value so the coroutine keeps its search alive while suspended. A
// search that was answered first skips the wait, since its signal has already gone and would not
// come again.
QCoro::Task<QList<BusinessAccountRow>> answerOf(std::shared_ptr<PendingSearch> search)
{
    if (!search->answered) {
        co_await qCoro(search.get(), &Notifier::changed);
    }
    search->taken = true;
    if (search->fails) {
        throw std::runtime_error("database closed");
    }
    QList<BusinessAccountRow> rows = search->rows;
    co_return rows;
}

// The code is the id in capitals, so "k2" gives the "K2" that the subtitle check expects. A hold
// reason is filled in for the "on_hold" status alone.
BusinessAccountRow businessCustomerPickerAccount(const QString& id, const QString& name, const QString& status = QStringLiteral("active"))
{
    BusinessAccountRow row;
    row.id = id;
    row.accountCode = id.toUpper();
    row.legalName = name;
    row.status = status;
    if (status == QLatin1String("on_hold"))
        row.holdReason = QStringLiteral("overdue");
    return row;
}

} // namespace

class BusinessCustomerPickerTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> m_parent;
    // Searches in the order the picker started them; index 0 is the one made on opening, with an
    // empty text.
    QList<std::shared_ptr<PendingSearch>> m_searches;
    QPointer<BusinessCustomerPicker> m_picker;

    BusinessCustomerPicker::AccountSearch scripted()
    {
        return [this](QString text) {
            auto search = std::make_shared<PendingSearch>();
            search->text = text;
            // Recorded before the coroutine is handed over, so the test can reach the search while
            // the picker still waits for it.
            m_searches << search;
            return answerOf(search);
        };
    }
    void openPicker()
    {
        m_picker = new BusinessCustomerPicker(scripted(), m_parent.get());
        m_picker->show();
    }
    // Gives null when the list has no row for that account, which is what the tests for absent
    // rows rely on.
    QWidget* row(const QString& id) { return m_picker->findChild<QWidget*>(QStringLiteral("account-") + id); }
    QString empty() { return m_picker->findChild<QLabel*>(QStringLiteral("pickerEmpty"))->text(); }
    bool loading() { return m_picker->findChild<QProgressBar*>(QStringLiteral("pickerLoading"))->isVisible(); }
    bool shown(QWidget* w) { return w && w->isVisible(); }
    void type(const QString& text) { QTest::keyClicks(m_picker->findChild<QLineEdit*>(QStringLiteral("pickerSearch")), text); }

private slots:
    void init()
    {
        m_searches.clear();
        m_parent = std::make_unique<QWidget>();
        m_parent->resize(1000, 800);
        m_parent->show();
    }
    void cleanup() { m_parent.reset(); }

    void listsOnOpeningAndSaysWhenNothingIsFound()
    {
        openPicker();
        QCOMPARE(m_picker->windowTitle(), QStringLiteral("Bill a business customer"));
        QCOMPARE(m_searches.size(), 1);
        QCOMPARE(m_searches[0]->text, QString());
        QVERIFY(loading());

        m_searches[0]->answer({businessCustomerPickerAccount("a1", "Anand Stores"), businessCustomerPickerAccount("k2", "Kaveri Traders", "on_hold")});
        QVERIFY(!loading());
        QVERIFY(shown(row("a1")));
        QVERIFY(shown(row("k2")));
        QVERIFY(!row("a1")->findChild<TintedPill*>());
        auto* pill = row("k2")->findChild<TintedPill*>(QStringLiteral("accountOnHold"));
        QVERIFY(pill);
        QCOMPARE(pill->fullText(), QStringLiteral("On hold"));
        QVERIFY(row("k2")->findChild<ElidedLabel*>(QStringLiteral("accountSubtitle"))->fullText().endsWith(
            QStringLiteral("K2 · Unregistered · On hold: overdue (pays now)")));

        // The old rows stay while the next search runs.
        type(QStringLiteral("zz"));
        // Two keys were typed, and the test answers just the search for "zz"; the one for "z"
        // stays open and must not hold up the list.
        QCOMPARE(m_searches.last()->text, QStringLiteral("zz"));
        QVERIFY(shown(row("a1")));
        m_searches.last()->answer({});
        QVERIFY(!row("a1"));
        QCOMPARE(empty(), QStringLiteral("No business customer matches."));

        m_picker->findChild<QLineEdit*>(QStringLiteral("pickerSearch"))->clear();
        type(QStringLiteral("  "));
        // Spaces alone count as no search text, so an empty answer gives the "none yet" sentence
        // instead of "matches".
        m_searches.last()->answer({});
        QCOMPARE(empty(), QStringLiteral("No business customers yet. They are added in the portal (Wholesale)."));
    }

    // A slow earlier search never overwrites a later one; a failed one
    // shows the ring until another answers.
    void onlyTheLatestSearchIsShown()
    {
        openPicker();
        m_searches[0]->answer({businessCustomerPickerAccount("a1", "Anand Stores")});
        type(QStringLiteral("k"));
        type(QStringLiteral("a"));
        // One search on opening and one for each key: 1 + 2 = 3.
        QCOMPARE(m_searches.size(), 3);
        QCOMPARE(m_searches[2]->text, QStringLiteral("ka"));
        // The newer search "ka" is answered before the older "k", so Kiran Agencies arrives last
        // and still must not replace Kaveri Traders.
        m_searches[2]->answer({businessCustomerPickerAccount("k2", "Kaveri Traders")});
        m_searches[1]->answer({businessCustomerPickerAccount("k1", "Kiran Agencies")});
        QVERIFY(shown(row("k2")));
        QVERIFY(!row("k1"));

        type(QStringLiteral("v"));
        m_searches.last()->fail();
        QVERIFY(loading());
        type(QStringLiteral("e"));
        m_searches.last()->answer({businessCustomerPickerAccount("k2", "Kaveri Traders")});
        QVERIFY(!loading());
        QVERIFY(shown(row("k2")));
    }

    void aClickedRowIsPicked()
    {
        openPicker();
        QSignalSpy finished(m_picker.data(), &QDialog::finished);
        m_searches[0]->answer({businessCustomerPickerAccount("a1", "Anand Stores"), businessCustomerPickerAccount("k2", "Kaveri Traders", "on_hold")});
        // Accounts on hold are picked like any other.
        QTest::mouseClick(row("k2"), Qt::LeftButton);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(m_picker->pickedId(), std::optional<QString>("k2"));
    }

    // Through the till's own database: an empty one has no accounts, and
    // Cancel or Escape gives none.
    void pickBusinessCustomerGivesNoneWhenDismissed_data()
    {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("cancel") << false;
        QTest::newRow("escape") << true;
    }
    void pickBusinessCustomerGivesNoneWhenDismissed()
    {
        QFETCH(bool, byEscape);
        // The directory and the clock are declared before the container, so they are destroyed
        // after it and outlive the database it holds.
        QTemporaryDir dir;
        pos::test::FakeClock clock;
        ProviderContainer container;
        // The override must be in place before the picker is opened with this container, or the
        // search would not run on this database.
        container.overrideWith(dbProvider,
            std::shared_ptr<AppDb>(
                AppDb::encrypted(std::make_shared<SecureStore>(std::make_shared<MemorySecretBackend>()), dir.path(), clock)));

        PendingTask<std::optional<QString>> picked(pickBusinessCustomer(m_parent.get(), container));
        // There is no wait here: the dialog has to exist by the time the call above has started
        // its task.
        auto* picker = m_parent->findChild<BusinessCustomerPicker*>(QStringLiteral("businessCustomerPicker"));
        QVERIFY(picker);
        // The empty text shows once the opening search has been answered by the database, so the
        // dismissal below meets a settled dialog.
        POS_TRY_VERIFY(picker->findChild<QLabel*>(QStringLiteral("pickerEmpty"))->isVisible());
        QCOMPARE(picker->findChild<QLabel*>(QStringLiteral("pickerEmpty"))->text(),
            QStringLiteral("No business customers yet. They are added in the portal (Wholesale)."));
        if (byEscape) {
            QTest::keyClick(picker->findChild<QLineEdit*>(QStringLiteral("pickerSearch")), Qt::Key_Escape);
        } else {
            QTest::mouseClick(picker->findChild<QPushButton*>(QStringLiteral("pickerCancel")), Qt::LeftButton);
        }
        QVERIFY(picked.wait(pos::test::kWaitMs));
        QCOMPARE(picked.value(), std::nullopt);
    }
};

POS_TEST_MAIN(BusinessCustomerPickerTest)
#include "business_customer_picker_test.moc"
