/*
 * Pins down which screen the till shows for a given set of states, and above all which state wins
 * when several hold at once. Each row starts from a working till, changes it and names the screen
 * decideGate must return. Read together, the rows give an order: a revoked device beats a loading
 * or failed row, an ended session beats expired grace, expired grace beats a switched-off branch,
 * a switched-off business beats a needed update, and that beats the login.
 */
#include "shell/gate_decision.h"

#include <QtTest>

#include "support/test_main.h"

using namespace pos;

// Test columns carry their values in a QVariant, so both types are declared as metatypes, at
// global scope as the macro requires.
Q_DECLARE_METATYPE(pos::GateInputs)
Q_DECLARE_METATYPE(pos::GateScreen)

class GateDecisionTest : public QObject {
    Q_OBJECT

private slots:
    void decides_data()
    {
        QTest::addColumn<GateInputs>("in");
        QTest::addColumn<GateScreen>("screen");

        // A paired, synced, signed-in till; each row breaks it one way.
        GateInputs ok;
        ok.hasRow = true;
        ok.signedIn = true;
        // Works on a copy of ok, so one row's change does not leak into the next.
        const auto with = [&](auto change) {
            GateInputs in = ok;
            change(in);
            return in;
        };
        using R = DeviceLockReason;

        QTest::newRow("signed in") << ok << GateScreen::shell;
        QTest::newRow("locked") << with([](GateInputs& i) { i.locked = true; }) << GateScreen::shellLocked;
        QTest::newRow("signed out") << with([](GateInputs& i) { i.signedIn = false; }) << GateScreen::login;
        QTest::newRow("revoked over everything") << with([](GateInputs& i) {
            i.reason = R::revoked;
            i.rowLoading = true;
            i.rowError = QStringLiteral("disk");
            i.graceExpired = true;
        }) << GateScreen::deviceDisabled;
        QTest::newRow("revoked, row wiped") << with([](GateInputs& i) {
            // The reset comes first, or it would wipe the reason as well.
            i = GateInputs{};
            i.reason = R::revoked;
        }) << GateScreen::deviceDisabled;
        QTest::newRow("row loading") << with([](GateInputs& i) {
            i.rowLoading = true;
            i.hasRow = false;
        }) << GateScreen::loading;
        QTest::newRow("row failed") << with([](GateInputs& i) { i.rowError = QStringLiteral("disk"); })
                                    << GateScreen::storageError;
        QTest::newRow("no row") << with([](GateInputs& i) { i.hasRow = false; }) << GateScreen::pairing;
        QTest::newRow("signed out with row")
            << with([](GateInputs& i) { i.reason = R::sessionExpired; }) << GateScreen::pairingSignedOut;
        QTest::newRow("signed out, grace gone") << with([](GateInputs& i) {
            i.reason = R::sessionExpired;
            i.graceExpired = true;
        }) << GateScreen::pairingSignedOut;
        QTest::newRow("72 h without sync") << with([](GateInputs& i) { i.graceExpired = true; }) << GateScreen::syncRequired;
        QTest::newRow("grace before block") << with([](GateInputs& i) {
            i.graceExpired = true;
            i.reason = R::branchInactive;
        }) << GateScreen::syncRequired;
        QTest::newRow("branch off") << with([](GateInputs& i) { i.reason = R::branchInactive; }) << GateScreen::branchInactive;
        QTest::newRow("business off over update") << with([](GateInputs& i) {
            i.reason = R::tenantInactive;
            i.updateRequired = true;
        }) << GateScreen::tenantInactive;
        QTest::newRow("update required over login") << with([](GateInputs& i) {
            i.updateRequired = true;
            i.signedIn = false;
        }) << GateScreen::updateRequired;
        // An update blocks the till only when its version is known: with versionKnown false the
        // same flag lets the signed-in till through to the shell.
        QTest::newRow("update, version unknown") << with([](GateInputs& i) {
            i.updateRequired = true;
            i.versionKnown = false;
        }) << GateScreen::shell;
    }
    void decides()
    {
        QFETCH(GateInputs, in);
        QFETCH(GateScreen, screen);
        QCOMPARE(decideGate(in), screen);
    }
};

POS_TEST_MAIN(GateDecisionTest)
#include "gate_decision_test.moc"
