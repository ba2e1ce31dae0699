/*
 * Drives the checkout's customer section against a signed-in till and checks that the fields, the
 * hint line and the cart agree. Input arrives either as key presses and clicks on the widgets or
 * as direct calls on the cart, and the result is read from the other side. Lookups answer later,
 * so checks that depend on one poll with the POS_TRY macros, while plain QCOMPARE checks expect
 * the effect at once. A test calls open() first, which builds a new till and section, and
 * cleanup() takes both down.
 */
#include "pages/billing/checkout_customer_section.h"

#include "features/navigation/app_route.h"
#include "features/navigation/settings_section.h"
#include "pages/billing/checkout_till.h"
#include "widgets/controls/tinted_pill.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

#include "support/test_main.h"

using namespace pos;
using pos::test::await;
using pos::test::CheckoutTill;
using pos::test::part;

namespace {

// Replaces a field's text through key events. Unlike setText(), these make QLineEdit emit
// textEdited, as a cashier's typing does. The Backspace empties the field first, so the section
// also sees a short moment without text.
void retype(QWidget* root, const QString& name, const QString& text)
{
    auto* edit = part<QLineEdit>(root, name);
    QVERIFY(edit);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

QString fieldText(QWidget* root, const QString& name) { return part<QLineEdit>(root, name)->text(); }

} // namespace

class CheckoutCustomerSectionTest : public QObject {
    Q_OBJECT

    std::unique_ptr<CheckoutTill> m_till;
    // Built on the till's container, so it is declared after the till and destroyed before it.
    std::unique_ptr<CheckoutCustomerSection> m_section;

    // The section is shown because later checks ask about visibility and send key and mouse
    // events. The options must be settled here, since the till saves its terminal and signs in the
    // cashier while it is constructed.
    void open(CheckoutTill::Options options = {})
    {
        m_till = std::make_unique<CheckoutTill>(options);
        m_section = std::make_unique<CheckoutCustomerSection>(m_till->container);
        m_section->resize(460, 700);
        m_section->show();
    }
    // Gives an empty string for a hidden label, so "no hint" can be compared like a text.
    // isVisibleTo() asks about the label relative to the section, whatever the state of the window
    // around it.
    QString hint() const
    {
        auto* label = m_section->findChild<QLabel*>(QStringLiteral("customerHint"));
        return label->isVisibleTo(m_section.get()) ? label->text() : QString();
    }
    // Reads the cart, not the field; tests compare both to prove that they move together.
    QString name() const { return m_till->cart->state().customerName; }

private slots:
    // Qt Test runs this after each test function and each data row. The section goes first because
    // it was built on the till's container.
    void cleanup()
    {
        m_section.reset();
        m_till.reset();
    }

    // A looked-up name belongs to its number: another number replaces it,
    // an unknown one clears it, and a typed name is never touched.
    void lookedUpNameFollowsTheNumber()
    {
        open();
        QWidget* s = m_section.get();
        QCOMPARE(hint(), QString());
        retype(s, QStringLiteral("customerPhone"), QStringLiteral("984501234"));
        QCOMPARE(hint(), QStringLiteral("Enter a valid 10-digit mobile number."));
        // The tenth digit turns 984501234 into 9845012345, which is what starts the lookup; the
        // name is then waited for.
        QTest::keyClicks(part<QLineEdit>(s, QStringLiteral("customerPhone")), QStringLiteral("5"));
        POS_TRY_COMPARE(fieldText(s, QStringLiteral("customerName")), QStringLiteral("Priya Sharma"));
        QCOMPARE(name(), QStringLiteral("Priya Sharma"));
        QVERIFY(hint().startsWith(QStringLiteral("Priya Sharma · ")));

        // Straight from one number to another, as a paste would.
        m_till->cart->setCustomer(std::nullopt, QStringLiteral("9900112233"));
        // Checked without waiting: the old name must be gone when setCustomer() returns, before
        // the lookup of the new number has answered. Otherwise a bill could briefly pair one
        // customer's name with another's number.
        QCOMPARE(name(), QString());
        POS_TRY_COMPARE(fieldText(s, QStringLiteral("customerName")), QStringLiteral("Arjun Nair"));
        m_till->cart->setCustomer(std::nullopt, QStringLiteral("9123456789"));
        QCOMPARE(name(), QString());
        QCOMPARE(fieldText(s, QStringLiteral("customerName")), QString());
        POS_TRY_COMPARE(hint(), QStringLiteral("New customer: will be added with this bill."));
        // Asked again now that the lookup has answered: an unknown number must not bring a name
        // back.
        QCOMPARE(name(), QString());

        // A typed name stays through a known number.
        retype(s, QStringLiteral("customerName"), QStringLiteral("Ravi"));
        retype(s, QStringLiteral("customerPhone"), QStringLiteral("9845012345"));
        POS_TRY_VERIFY(hint().startsWith(QStringLiteral("Priya Sharma · ")));
        // The hint was waited for first, so the match has arrived by now and had its chance to
        // overwrite "Ravi".
        QCOMPARE(name(), QStringLiteral("Ravi"));
        QCOMPARE(fieldText(s, QStringLiteral("customerName")), QStringLiteral("Ravi"));
    }

    // The server out of reach: the offline sentence, and no name.
    void unreachableServer()
    {
        open();
        // Set before the number is typed, so that the lookup meets it. A server error of 500
        // counts as out of reach here, just as a lost connection would.
        m_till->fx.backend.forceAnswer("GET", "/terminal/customers", 500, Json{{"error", {{"message", "down"}}}}, -1);
        retype(m_section.get(), QStringLiteral("customerPhone"), QStringLiteral("9845012345"));
        POS_TRY_COMPARE(hint(), QStringLiteral("Offline: the customer is matched or created when the bill is sent."));
        QCOMPARE(name(), QString());
    }

    // The fields follow the cart (a recalled bill, a finished sale) and a
    // new section shows what the cart already holds.
    void fieldsFollowTheCart()
    {
        open();
        m_till->cart->setCustomer(QStringLiteral("Meena"), QStringLiteral("9123456789"), QStringLiteral("deliver"));
        QCOMPARE(fieldText(m_section.get(), QStringLiteral("customerName")), QStringLiteral("Meena"));
        QCOMPARE(fieldText(m_section.get(), QStringLiteral("customerNotes")), QStringLiteral("deliver"));
        // Made after the cart was filled, so no change signal is left to tell it about the number;
        // it has to read the cart while it is being built.
        CheckoutCustomerSection second(m_till->container);
        QCOMPARE(fieldText(&second, QStringLiteral("customerPhone")), QStringLiteral("9123456789"));
        m_till->cart->setCustomer(QString(), QString(), QString());
        QCOMPARE(fieldText(m_section.get(), QStringLiteral("customerPhone")), QString());
    }

    void businessButton_data()
    {
        QTest::addColumn<bool>("wholesale");
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<bool>("shown");
        QTest::newRow("wholesale and permission") << true << QStringList{QStringLiteral("wholesale_till:bill")} << true;
        QTest::newRow("wholesale off") << false << QStringList{QStringLiteral("wholesale_till:bill")} << false;
        // Uses the other wholesale permission to show that being allowed to give credit does not
        // by itself offer the button.
        QTest::newRow("no permission") << true << QStringList{QStringLiteral("wholesale_till:credit")} << false;
    }
    void businessButton()
    {
        QFETCH(bool, wholesale);
        QFETCH(QStringList, permissions);
        QFETCH(bool, shown);
        open(CheckoutTill::Options{wholesale, permissions});
        auto* button = part<QToolButton>(m_section.get(), QStringLiteral("pick-business"));
        POS_TRY_COMPARE(button->isVisibleTo(m_section.get()), shown);
    }

    // A business bill swaps the retail fields for the tile and the PO field;
    // "Bill as retail" brings the fields back with what they held.
    void businessTileAndBack()
    {
        open();
        QWidget* s = m_section.get();
        retype(s, QStringLiteral("customerName"), QStringLiteral("Ravi"));
        // The name was typed before this, so the retail fields have something to bring back when
        // the account is removed.
        await(m_till->cart->setAccount(QStringLiteral("acct-2")));
        QVERIFY(!part<QLineEdit>(s, QStringLiteral("customerName"))->isVisibleTo(s));
        QVERIFY(part<QWidget>(s, QStringLiteral("business-tile"))->isVisibleTo(s));
        QCOMPARE(part<QLabel>(s, QStringLiteral("businessTileName"))->text(), QStringLiteral("Cash Only Co"));
        // The test till removes this account's GSTIN, which gives the unregistered wording.
        QCOMPARE(part<QLabel>(s, QStringLiteral("businessTileDetails"))->text(), QStringLiteral("GSTIN (unregistered) · Normal prices"));
        retype(s, QStringLiteral("customerPoRef"), QStringLiteral("PO-9"));
        QCOMPARE(m_till->cart->state().poRef, QStringLiteral("PO-9"));

        QTest::mouseClick(part<QToolButton>(s, QStringLiteral("businessTileClear")), Qt::LeftButton);
        POS_TRY_VERIFY(part<QLineEdit>(s, QStringLiteral("customerName"))->isVisibleTo(s));
        QCOMPARE(fieldText(s, QStringLiteral("customerName")), QStringLiteral("Ravi"));
        QVERIFY(!part<QWidget>(s, QStringLiteral("business-tile"))->isVisibleTo(s));
        // The PO reference belongs to the business bill and is dropped with it, while the retail
        // name typed earlier survives.
        QCOMPARE(fieldText(s, QStringLiteral("customerPoRef")), QString());
    }

    // The tile tells the upload state; a tap opens the sync settings.
    void connectionTileOpensSyncSettings()
    {
        open();
        QWidget* s = m_section.get();
        auto* tile = part<QWidget>(s, QStringLiteral("connectionTile"));
        POS_TRY_COMPARE(part<QLabel>(tile, QStringLiteral("connectionTileText"))->text(),
            QStringLiteral("Connected. Every bill has been sent."));
        QCOMPARE(part<TintedPill>(tile, QStringLiteral("connectionTilePill"))->fullText(), QStringLiteral("Online"));
        QTest::mouseClick(tile, Qt::LeftButton);
        // The tap has two effects: it requests the section to show within settings and changes the
        // route. Checking one alone would miss a tap that opens settings at the wrong place.
        QCOMPARE(m_till->container.read(settingsRequestProvider)->state(), std::optional(SettingsSection::sync));
        QCOMPARE(m_till->container.read(appRouteProvider)->state(), AppRoute::settings);
    }
};

POS_TEST_MAIN(CheckoutCustomerSectionTest)
#include "checkout_customer_section_test.moc"
