/*
 * Checks the small parts a form is built from: reading and writing money text, the money box under
 * typed keys, a draft that knows whether it differs from its saved state, the error line, and the
 * labelled field around a control. Where a slot has a twin ending in _data, Qt Test calls the twin
 * first to fill a table and then runs the slot once per row. Plain functions are called directly,
 * while widgets are put in a shown window first, because visibility and focus depend on it. Each
 * slot builds its own objects, so no state passes from one case to the next.
 */
#include "theme/app_colors.h"
#include "widgets/form/draft.h"
#include "widgets/form/form_error.h"
#include "widgets/form/form_field.h"
#include "widgets/form/money_field.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "support/std_metatypes.h"
#include "support/test_main.h"

using namespace pos;

namespace {

// The value the draft cases edit. The defaulted == compares both members, so a name edited away
// and back gives an equal customer, which those cases expect to count as not dirty.
struct Customer {
    QString name;
    std::optional<qint64> limit;
    bool operator==(const Customer&) const = default;
};

} // namespace

class FormPiecesTest : public QObject {
    Q_OBJECT

private slots:
    void moneyRead_data()
    {
        // Column names and types must match the QFETCH calls in moneyRead exactly, since a
        // mismatch stops the run rather than failing to compile.
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<qint64>>("paise");
        QTest::addColumn<bool>("valid");
        // Blank text and refused text both give no amount, so the valid column is what tells "no
        // limit entered" from "cannot be read".
        QTest::newRow("empty: nothing, valid") << "" << std::optional<qint64>() << true;
        QTest::newRow("spaces: nothing, valid") << "   " << std::optional<qint64>() << true;
        QTest::newRow("whole rupees") << "120" << std::optional<qint64>(12000) << true;
        QTest::newRow("one decimal") << "120.5" << std::optional<qint64>(12050) << true;
        // Outer spaces and grouping commas are dropped: 120000 rupees and 5 paise make 120000 ×
        // 100 + 5 = 12000005.
        QTest::newRow("grouped, spaced") << " 1,20,000.05 " << std::optional<qint64>(12000005) << true;
        QTest::newRow("three decimals") << "12.345" << std::optional<qint64>() << false;
        QTest::newRow("a sign") << "-5" << std::optional<qint64>() << false;
        QTest::newRow("letters") << "12a" << std::optional<qint64>() << false;
    }
    void moneyRead()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<qint64>, paise);
        QFETCH(bool, valid);
        const MoneyEntry entry = MoneyField::read(text);
        QCOMPARE(entry.paise, paise);
        QCOMPARE(entry.valid, valid);
    }

    void moneyTextRoundTrips_data()
    {
        QTest::addColumn<qint64>("paise");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "0";
        QTest::newRow("whole") << qint64(12000) << "120";
        QTest::newRow("paise only") << qint64(5) << "0.05";
        // An amount is written with no decimals or with two, so 12050 gives "120.50", although
        // "120.5" reads as the same amount. That is why the round trip starts from paise and not
        // from text.
        QTest::newRow("tens of paise") << qint64(12050) << "120.50";
    }
    void moneyTextRoundTrips()
    {
        QFETCH(qint64, paise);
        QFETCH(QString, text);
        QCOMPARE(MoneyField::textOf(paise), text);
        QCOMPARE(MoneyField::read(text).paise, std::optional<qint64>(paise));
    }

    // Typed keys reach the caller as entries; a value set back is not echoed
    // and does not rewrite what the cashier typed.
    void moneyFieldTyping()
    {
        QList<MoneyEntry> heard;
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        // The callback holds a reference to heard, which is declared before the window and so
        // outlives the field that the layout hands to that window.
        auto* field = new MoneyField(std::nullopt, [&heard](const MoneyEntry& e) { heard << e; });
        layout->addWidget(field);
        window.show();
        QApplication::setActiveWindow(&window);
        // A widget gets the focus only in an active window; without this wait focusWidget() below
        // could be null.
        QVERIFY(QTest::qWaitForWindowActive(&window, pos::test::kWaitMs));
        QCOMPARE(field->findChild<QLabel*>("fieldPrefix")->text(), QStringLiteral("₹ "));
        field->setFocus();
        QCOMPARE(QApplication::focusWidget(), field);
        QTest::keyClicks(QApplication::focusWidget(), "12.5");
        // One entry per key: "1", "12", "12." and "12.5", so the half-typed "12." is reported too.
        QCOMPARE(heard.size(), 4);
        QCOMPARE(heard.last(), (MoneyEntry{1250, true}));
        // Written afresh, 1250 would be "12.50". The box already reads as 1250, so its text stays.
        field->setPaise(1250);
        QCOMPARE(field->text(), QStringLiteral("12.5"));
        QCOMPARE(heard.size(), 4);
        // The text passes "12.55", which is valid, and ends at "12.555", whose third decimal is
        // refused. These two keys bring the count to six.
        QTest::keyClicks(QApplication::focusWidget(), "55");
        QCOMPARE(heard.last(), (MoneyEntry{std::nullopt, false}));
        // A different amount does replace the text, even one that was refused, and still adds no
        // entry.
        field->setPaise(99900);
        QCOMPARE(field->text(), QStringLiteral("999"));
        QCOMPARE(heard.size(), 6);
    }

    void draft_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<bool>("dirty");
        QTest::addColumn<QString>("name");
        // Each letter in steps is one call on the draft: e names the customer Ravi, b names it
        // Asha again, s marks it saved and r reverts.
        QTest::newRow("untouched") << "" << false << "Asha";
        QTest::newRow("edited") << "e" << true << "Ravi";
        QTest::newRow("edited back to the start") << "eb" << false << "Asha";
        QTest::newRow("edited, then saved") << "es" << false << "Ravi";
        // Saving makes Ravi the new starting point, so going back to Asha is now a change.
        QTest::newRow("saved, then edited back") << "esb" << true << "Asha";
        QTest::newRow("edited, then reverted") << "er" << false << "Asha";
    }
    void draft()
    {
        QFETCH(QString, steps);
        QFETCH(bool, dirty);
        QFETCH(QString, name);
        Draft<Customer> draft(Customer{"Asha", 500});
        for (const QChar step : steps) {
            switch (step.toLatin1()) {
            case 'e':
                draft.edit([](Customer& c) { c.name = "Ravi"; });
                break;
            case 'b':
                draft.edit([](Customer& c) { c.name = "Asha"; });
                break;
            case 's':
                draft.markSaved();
                break;
            case 'r':
                draft.revert();
                break;
            }
        }
        QCOMPARE(draft.isDirty(), dirty);
        QCOMPARE(draft.value().name, name);
    }

    void formErrorTakesNoSpaceWithoutMessage_data()
    {
        QTest::addColumn<std::optional<QString>>("message");
        QTest::addColumn<bool>("holdsRoom");
        QTest::addColumn<bool>("shown");
        QTest::newRow("none") << std::optional<QString>() << false << false;
        QTest::newRow("empty sentence") << std::optional<QString>("") << false << false;
        QTest::newRow("a sentence") << std::optional<QString>("Enter a name.") << false << true;
        // With its room held, the line stays visible but empty, so the layout keeps its place.
        QTest::newRow("none, holding its room") << std::optional<QString>() << true << true;
    }
    void formErrorTakesNoSpaceWithoutMessage()
    {
        QFETCH(std::optional<QString>, message);
        QFETCH(bool, holdsRoom);
        QFETCH(bool, shown);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* error = new FormError;
        error->setHoldsRoom(holdsRoom);
        // An earlier message is set first, so the rows without one prove that old text is cleared
        // and not just absent from the start.
        error->setMessage(QStringLiteral("old"));
        error->setMessage(message);
        layout->addWidget(error);
        window.show();
        QCOMPARE(error->isVisible(), shown);
        // The condition also guards the dereference: the row that holds room is shown without a
        // message. A new row with both a message and room held would need a different expectation
        // here.
        QCOMPARE(error->text(), shown && !holdsRoom ? *message : QString());
        QCOMPARE(error->palette().color(QPalette::WindowText), AppColors::negative());
        QCOMPARE(error->contentsMargins().top(), 10);
        // A widget made without a parent is a window of its own until the layout moves it into the
        // form.
        QVERIFY(!error->isWindow());
    }

    void hintGivesWayToError_data()
    {
        QTest::addColumn<QString>("hint");
        QTest::addColumn<std::optional<QString>>("error");
        QTest::addColumn<bool>("hintShown");
        QTest::newRow("hint, no error") << "As on the GST bill" << std::optional<QString>() << true;
        QTest::newRow("hint and error") << "As on the GST bill" << std::optional<QString>("Too long.") << false;
        QTest::newRow("no hint") << "" << std::optional<QString>() << false;
        QTest::newRow("empty error keeps the hint") << "As on the GST bill" << std::optional<QString>("") << true;
    }
    void hintGivesWayToError()
    {
        QFETCH(QString, hint);
        QFETCH(std::optional<QString>, error);
        QFETCH(bool, hintShown);
        // The rule is checked by itself and then again in a built field, which must follow it.
        QCOMPARE(FormField::showsHint(hint, error), hintShown);
        FormField field(labelled("Name", hint), new QLineEdit);
        field.setError(error);
        field.show();
        QCOMPARE(field.findChild<QLabel*>("formFieldHint")->isVisible(), hintShown);
        // An empty sentence counts as no error here too, so the hint and the error line are never
        // both visible.
        QCOMPARE(field.findChild<FormError*>("formFieldError")->isVisible(), error && !error->isEmpty());
    }

    // The label's buddy is the control, and the money prefix sits inside the
    // edit ahead of the typed text.
    void fieldWithPrefix()
    {
        auto* edit = new QLineEdit;
        FormField field(labelled("Credit limit", {}, QStringLiteral("₹ ")), edit);
        field.resize(300, 90);
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field, pos::test::kWaitMs));
        QCOMPARE(field.findChild<QLabel*>("formFieldLabel")->buddy(), edit);
        auto* prefix = edit->findChild<QLabel*>("fieldPrefix");
        QVERIFY(prefix);
        // The left margin must be wider than the prefix, or the typed text would start underneath
        // it.
        QVERIFY(edit->textMargins().left() > prefix->width());
        QCOMPARE(prefix->geometry().height(), edit->height());
    }
};

POS_TEST_MAIN(FormPiecesTest)
#include "form_pieces_test.moc"
