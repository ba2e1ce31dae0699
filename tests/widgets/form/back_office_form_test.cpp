/*
 * Tests the GST state table, the rule that reads a state from a GSTIN, and the state and payment
 * method pickers built on a dropdown. Plain functions are checked through tables or direct calls;
 * the pickers sit in a shown window and are driven by clicks, menu actions and keys. A pick
 * reaches the test through a callback that appends to a list, and the test then plays the form by
 * setting values back. The pickers are children of a window on the stack, which deletes them.
 */
#include "utils/gst_states.h"
#include "widgets/controls/dropdown.h"
#include "widgets/form/method_dropdown.h"
#include "widgets/form/state_dropdown.h"

#include <QApplication>
#include <QLabel>
#include <QKeySequence>
#include <QMenu>
#include <QTest>

#include "support/std_metatypes.h"
#include "support/test_main.h"

using namespace pos;

namespace {

using OptText = std::optional<QString>;

// A Karnataka GSTIN and a Maharashtra one.
const QString kKarnataka = QStringLiteral("29ABCDE1234F1Z5");
// Differs from the Karnataka number only in its first two digits, the part that selects the state.
const QString kMaharashtra = QStringLiteral("27ABCDE1234F1Z5");

} // namespace

class BackOfficeFormTest : public QObject {
    Q_OBJECT

private slots:
    void gstTableHoldsTheFormStates()
    {
        QCOMPARE(gstStateNames().size(), 36);
        // Checks both ends of the alphabetical order. The menu tests below rely on this same order
        // to find an action by its index.
        QCOMPARE(gstStateNamesSorted().first(), QStringLiteral("Andaman & Nicobar Islands"));
        QCOMPARE(gstStateNamesSorted().last(), QStringLiteral("West Bengal"));
        // Bills still know "97"; forms do not offer it.
        QCOMPARE(billStateNames().size(), 37);
    }

    void stateForGstin_data()
    {
        QTest::addColumn<QString>("gstin");
        QTest::addColumn<OptText>("state");
        QTest::newRow("well formed") << kKarnataka << OptText(QStringLiteral("Karnataka"));
        // Outer spaces and letter case are ignored, so this reads as code 27.
        QTest::newRow("lower case with spaces") << QStringLiteral("  27abcde1234f1z5 ") << OptText(QStringLiteral("Maharashtra"));
        // This row and the next three have the same shape as the valid number; it is the code
        // alone that yields no state.
        QTest::newRow("code 25") << QStringLiteral("25ABCDE1234F1Z5") << OptText();
        QTest::newRow("code 28") << QStringLiteral("28ABCDE1234F1Z5") << OptText();
        QTest::newRow("code 39") << QStringLiteral("39ABCDE1234F1Z5") << OptText();
        QTest::newRow("code 97") << QStringLiteral("97ABCDE1234F1Z5") << OptText();
        QTest::newRow("code 38") << QStringLiteral("38ABCDE1234F1Z5") << OptText(QStringLiteral("Ladakh"));
        // This row and the next two each spoil one thing in the Karnataka number: the last
        // character is dropped, the thirteenth goes from 1 to 0, the fourteenth from Z to Y. Code
        // 29 is known, so the refusal comes from the shape.
        QTest::newRow("14 characters") << QStringLiteral("29ABCDE1234F1Z") << OptText();
        QTest::newRow("thirteenth is 0") << QStringLiteral("29ABCDE1234F0Z5") << OptText();
        QTest::newRow("fourteenth is not Z") << QStringLiteral("29ABCDE1234F1Y5") << OptText();
        QTest::newRow("empty") << QString() << OptText();
    }
    void stateForGstin()
    {
        QFETCH(QString, gstin);
        QFETCH(OptText, state);
        // The pos:: is needed: inside this slot the bare name would find the slot itself, not the
        // function under test.
        QCOMPARE(pos::stateForGstin(gstin), state);
    }

    void stateView_data()
    {
        QTest::addColumn<OptText>("value");
        QTest::addColumn<QString>("gstin");
        QTest::addColumn<OptText>("shown");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<OptText>("note");
        QTest::newRow("nothing yet") << OptText() << QString() << OptText() << false << OptText();
        // An empty string counts as no choice, not as a misspelt state, so there is no note.
        QTest::newRow("empty value") << OptText(QString()) << QString() << OptText() << false << OptText();
        QTest::newRow("a chosen state") << OptText("Kerala") << QString() << OptText("Kerala") << false << OptText();
        // The GSTIN is too short to decide, so the value is judged by itself: it is not shown, the
        // note quotes it, and the picker stays open for a choice.
        QTest::newRow("misspelt state") << OptText("Karnatak") << QStringLiteral("29ABC") << OptText() << false
                                        << OptText(QStringLiteral("\"Karnatak\" is not a state: choose one"));
        // A complete GSTIN wins over the chosen state: code 29 shows Karnataka in place of Kerala.
        QTest::newRow("GSTIN decides") << OptText("Kerala") << kKarnataka << OptText("Karnataka") << true
                                       << OptText(QStringLiteral("From the GSTIN"));
    }
    void stateView()
    {
        QFETCH(OptText, value);
        QFETCH(QString, gstin);
        QFETCH(OptText, shown);
        QFETCH(bool, locked);
        QFETCH(OptText, note);
        // The display rule is a static function of value and GSTIN, so these rows need no widget.
        const StateDropdown::View v = StateDropdown::view(value, gstin);
        QCOMPARE(v.shown, shown);
        QCOMPARE(v.locked, locked);
        QCOMPARE(v.note, note);
    }

    // The form sets the GSTIN back on every keystroke: a valid one locks the
    // picker on its state, breaking it gives the chosen state back.
    void gstinTypedOverAChosenState()
    {
        QWidget window;
        QStringList reported;
        StateDropdown* field = nullptr;
        field = new StateDropdown(
            QStringLiteral("Kerala"), [&](const QString& s) { reported << s; }, QString(), QStringLiteral("State"), &window);
        window.resize(400, 200);
        window.show();
        QCOMPARE(field->picker()->shownText(), QStringLiteral("Kerala"));
        QVERIFY(field->picker()->isEnabled());
        QVERIFY(field->note()->isHidden());

        field->setGstin(kMaharashtra);
        QCOMPARE(field->picker()->objectName(), QStringLiteral("state-State-Maharashtra"));
        QCOMPARE(field->picker()->shownText(), QStringLiteral("Maharashtra"));
        QVERIFY(!field->picker()->isEnabled());
        QCOMPARE(field->note()->text(), QStringLiteral("From the GSTIN"));
        // A locked picker takes no clicks.
        QTest::mouseClick(field->picker(), Qt::LeftButton);
        QVERIFY(!field->picker()->menu());

        // Dropping the last character leaves 14, which gives no state. Kerala returns without
        // being set again, so the field keeps the choice while a GSTIN overrides it.
        field->setGstin(kMaharashtra.left(14));
        // The end of the object name follows the GSTIN's state, not the shown one: it is empty
        // here although the picker shows Kerala.
        QCOMPARE(field->picker()->objectName(), QStringLiteral("state-State-"));
        QCOMPARE(field->picker()->shownText(), QStringLiteral("Kerala"));
        QVERIFY(field->picker()->isEnabled());
        QVERIFY(field->note()->isHidden());

        // Choosing reports the name; the form sets it back.
        field->picker()->openMenu();
        QMenu* menu = field->picker()->menu();
        QVERIFY(menu);
        // Menu actions stand in the order of the sorted names, so an index in one is valid in the
        // other.
        const int goa = gstStateNamesSorted().indexOf(QStringLiteral("Goa"));
        menu->actions().at(goa)->trigger();
        // The whole list is compared, so this also shows that locking and unlocking through
        // setGstin reported nothing.
        POS_TRY_COMPARE(reported, QStringList{QStringLiteral("Goa")});
    }

    // The menu shows "&" as written, and typing a state's name, in the open
    // menu or on the closed box, moves to it for Return to pick.
    void stateNamesShowWholeAndTypingFindsThem()
    {
        QWidget window;
        QStringList reported;
        auto* field = new StateDropdown(
            std::nullopt, [&](const QString& s) { reported << s; }, QString(), QStringLiteral("State"), &window);
        window.resize(400, 200);
        window.show();
        field->picker()->openMenu();
        QMenu* menu = field->picker()->menu();
        QVERIFY(menu);
        const QList<QAction*> actions = menu->actions();
        QCOMPARE(actions.size(), gstStateNamesSorted().size());
        for (int i = 0; i < actions.size(); ++i) {
            // No shortcut mark: the text shown is the name.
            QVERIFY2(QKeySequence::mnemonic(actions.at(i)->text()).isEmpty(), qPrintable(actions.at(i)->text()));
            // In an action's text a single "&" marks a shortcut and "&&" stands for a literal one,
            // so the doubling is undone before comparing with the plain name.
            QCOMPARE(actions.at(i)->text().replace(QStringLiteral("&&"), QStringLiteral("&")), gstStateNamesSorted().at(i));
        }
        // Gives an empty string when no action is highlighted, so a failed search shows up as a
        // mismatch, not a null dereference. The text is raw, hence "&&" in the expected names
        // below.
        const auto active = [menu] { return menu->activeAction() ? menu->activeAction()->text() : QString(); };
        QTest::keyClicks(menu, QStringLiteral("ta"));
        QCOMPARE(active(), QStringLiteral("Tamil Nadu"));
        // Letters add up across calls: the search is now "tamil n". The space belongs to the name
        // and does not pick the highlighted action.
        QTest::keyClicks(menu, QStringLiteral("mil n"));
        QCOMPARE(active(), QStringLiteral("Tamil Nadu"));
        // A letter that leads nowhere starts a new name.
        QTest::keyClicks(menu, QStringLiteral("j"));
        QCOMPARE(active(), QStringLiteral("Jammu && Kashmir"));
        // "jk" begins no state, so the search restarts at "k", and "e" then narrows it to Kerala.
        QTest::keyClicks(menu, QStringLiteral("ke"));
        QCOMPARE(active(), QStringLiteral("Kerala"));
        QTest::keyClick(menu, Qt::Key_Return);
        POS_TRY_COMPARE(reported, QStringList{QStringLiteral("Kerala")});
        POS_TRY_VERIFY(!field->picker()->menu());

        // On the closed box: typing opens the menu at the name.
        field->picker()->setFocus();
        QTest::keyClicks(field->picker(), QStringLiteral("an"));
        POS_TRY_VERIFY(field->picker()->menu());
        QCOMPARE(field->picker()->menu()->activeAction()->text(), QStringLiteral("Andaman && Nicobar Islands"));
        QTest::keyClick(field->picker()->menu(), Qt::Key_Return);
        // The list still holds Kerala from the first pick, so only its last entry is compared. The
        // reported name has a single "&", unlike the menu text.
        POS_TRY_COMPARE(reported.last(), QStringLiteral("Andaman & Nicobar Islands"));
    }

    void typedEntryRule_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("entry");
        // Empty text is a prefix of any entry, yet it must select none.
        QTest::newRow("nothing") << QString() << -1;
        QTest::newRow("first letter") << QStringLiteral("b") << 1;
        QTest::newRow("case does not count") << QStringLiteral("BIH") << 1;
        // "b" and "bi" stop at Bihar, the first match in list order; the third letter rules it out
        // and leaves Birbhum.
        QTest::newRow("longer prefix") << QStringLiteral("bir") << 2;
        // No entry starts with "bix", and the retry with "x" alone finds none either.
        QTest::newRow("new word from its last letter") << QStringLiteral("bix") << -1;
        // "bia" matches nothing, so its last letter is tried alone and "a" finds Assam.
        QTest::newRow("restart") << QStringLiteral("bia") << 0;
        QTest::newRow("none") << QStringLiteral("z") << -1;
    }
    void typedEntryRule()
    {
        QFETCH(QString, typed);
        QFETCH(int, entry);
        const QStringList entries{QStringLiteral("Assam"), QStringLiteral("Bihar"), QStringLiteral("Birbhum")};
        QCOMPARE(Dropdown::typedEntry(entries, typed), entry);
    }

    void methodReportsTheChosenCode()
    {
        QWidget window;
        QStringList reported;
        auto* method = new MethodDropdown(
            QStringLiteral("cash"),
            {{QStringLiteral("cash"), QStringLiteral("Cash")}, {QStringLiteral("upi"), QStringLiteral("UPI")},
                {QStringLiteral("bank"), QStringLiteral("Bank transfer")}},
            [&](const QString& code) { reported << code; }, &window);
        window.resize(400, 200);
        window.show();
        // The picker shows the label of a pair, while the callback receives its code.
        QCOMPARE(method->picker()->shownLabel(), QStringLiteral("Cash"));
        method->picker()->openMenu();
        QVERIFY(method->picker()->menu());
        // Actions follow the order of the pairs given above, so index 2 is the bank entry.
        method->picker()->menu()->actions().at(2)->trigger();
        POS_TRY_COMPARE(reported, QStringList{QStringLiteral("bank")});
        // Does the form's part by setting the reported code back; the label is looked up from the
        // code.
        method->setValue(QStringLiteral("bank"));
        QCOMPARE(method->picker()->shownLabel(), QStringLiteral("Bank transfer"));
    }
};

// Q_OBJECT in a .cpp file needs the generated .moc included after the class, or the build lacks
// its meta-object code.
POS_TEST_MAIN(BackOfficeFormTest)
#include "back_office_form_test.moc"
