/*
 * Checks the functions that turn settings, sync log rows and update states into the texts,
 * colours, counts and heights of the settings screen. They are called directly with fixed values,
 * so no widget is built and no server is needed. Expected texts are compared exactly, which means
 * a change of wording, colour or limit has to be made here as well. The slots share no state and
 * may run in any order. Where "now" matters it is passed in as a fixed date.
 */
#include "features/auth/session_controller.h"
#include "pages/settings/about_section.h"
#include "pages/settings/business_profile_section.h"
#include "pages/settings/connected_banner.h"
#include "pages/settings/security_section.h"
#include "pages/settings/settings_options.h"
#include "pages/settings/settings_page.h"
#include "pages/settings/sync_log_card.h"
#include "pages/settings/system_settings_card.h"
#include "pages/settings/update_check_row.h"
#include "theme/app_colors.h"
#include "theme/brand_colors.h"

#include <QtTest>

#include "support/test_main.h"

using namespace pos;

namespace {

// Only the status and the tries differ between rows. sentAt and serverRef stay unset, so a test
// that needs them fills them in afterwards. The fixed creation time is what every expected line
// shows as "5 Mar, 9:05 AM".
SyncLogRow logRow(const QString& status, qint64 attempts = 0)
{
    SyncLogRow row;
    row.invoiceNumber = QStringLiteral("BLR01-T2/00007");
    row.createdAt = QDateTime(QDate(2026, 3, 5), QTime(9, 5));
    row.status = status;
    row.attempts = attempts;
    return row;
}

} // namespace

// The settings screen's decisions, each as a table.
class SettingsRulesTest : public QObject {
    Q_OBJECT

private slots:
    void optionLabels()
    {
        QCOMPARE(minutesLabel(1), QStringLiteral("1 minute"));
        QCOMPARE(minutesLabel(5), QStringLiteral("5 minutes"));
        QCOMPARE(secondsLabel(30), QStringLiteral("30 seconds"));
        // From 60 seconds the label changes unit: 60 / 60 gives "1 minute" in the singular, 300 /
        // 60 gives "5 minutes", while 30 stays in seconds.
        QCOMPARE(secondsLabel(60), QStringLiteral("1 minute"));
        QCOMPARE(secondsLabel(300), QStringLiteral("5 minutes"));
        QCOMPARE(gstRateOptions().front().second, QStringLiteral("0%"));
        QCOMPARE(idleLockOptions().size(), size_t(6));
        // A value outside the fixed list is shown, in its place, never as a blank box.
        const std::vector<IntOption> odd = withValue(lockoutOptions(), 45, secondsLabel);
        // The fixed lockout list has three choices. 45 is not among them, so it is slotted in at
        // index 1 and the list grows to four; 30 is already there, so that list stays at three
        // with no duplicate.
        QCOMPARE(odd.size(), size_t(4));
        QCOMPARE(odd[1], IntOption(45, QStringLiteral("45 seconds")));
        QCOMPARE(withValue(lockoutOptions(), 30, secondsLabel).size(), size_t(3));
    }

    // The card shows what the till enforces, whatever the settings say.
    void securityShowsTheRulesInForce()
    {
        // The attempts and the lockout come from a default LoginLimits, and the idle time is
        // converted from seconds to minutes: 300 / 60 = 5. Changing those defaults changes the
        // sentence the card shows, so this test fails with them.
        const SecuritySettings rules = SecuritySection::rulesInForce(LoginLimits{}, std::chrono::seconds(300));
        QCOMPARE(rules.idleLockMinutes, 5);
        QCOMPARE(rules.maxPinAttempts, 5);
        QCOMPARE(rules.lockoutSeconds, 30);
        QCOMPARE(SecuritySection::fixedNote(rules),
            QStringLiteral("These rules are fixed on this till: the screen locks after 5 minutes without use, and 5 wrong PINs "
                           "lock the cashier out for 30 seconds."));
    }

    // Qt Test pairs this slot with the one of the same name without _data and runs that one once
    // per row. Both names must change together.
    void cashierInitialsAndRoles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initials");
        QTest::newRow("one word") << "asha"
                                  << "A";
        QTest::newRow("two words") << "Asha Rao"
                                   << "AR";
        // Outer and repeated spaces do not count as words, the middle word is skipped, and lower
        // case is raised: "ravi" and "shetty" give RS.
        QTest::newRow("three words, spaced") << "  ravi  kumar   shetty "
                                             << "RS";
        // A name with no words gives empty initials, so the caller must cope with an empty text.
        QTest::newRow("blank") << "   "
                               << "";
    }
    void cashierInitialsAndRoles()
    {
        QFETCH(QString, name);
        QFETCH(QString, initials);
        QCOMPARE(SecuritySection::initials(name), initials);
    }

    // roleText turns the stored role into the shown one, and roleColor expects that shown text.
    // The match is case-sensitive: "Cashier" gets the brand's primary colour, while the raw
    // "cashier" falls through to violet like any other role tried here.
    void rolePills()
    {
        // The primary is set to an arbitrary colour so that a match proves it was read from the
        // brand passed in.
        BrandColors brand;
        brand.primary = QColor(0x12, 0x34, 0x56);
        QCOMPARE(SecuritySection::roleText(QStringLiteral("cashier")), QStringLiteral("Cashier"));
        QCOMPARE(SecuritySection::roleText(QString()), QString());
        QCOMPARE(SecuritySection::roleColor(QStringLiteral("Cashier"), brand), brand.primary);
        QCOMPARE(SecuritySection::roleColor(QStringLiteral("Manager"), brand), AppColors::violet());
        QCOMPARE(SecuritySection::roleColor(QStringLiteral("cashier"), brand), AppColors::violet());
    }

    void syncLogDetailLines_data()
    {
        // Each row must supply its values in this column order and with these exact types, which
        // is why the tries are written as qint64(2) and not as a plain 2.
        QTest::addColumn<QString>("status");
        QTest::addColumn<qint64>("attempts");
        QTest::addColumn<QString>("line");
        QTest::newRow("waiting, tried twice") << "pending" << qint64(2) << "Saved 5 Mar, 9:05 AM · tried 2 times";
        QTest::newRow("waiting, tried once") << "pending" << qint64(1) << "Saved 5 Mar, 9:05 AM · tried 1 time";
        QTest::newRow("waiting, not tried") << "pending" << qint64(0) << "Saved 5 Mar, 9:05 AM";
        // Tries are told only for a waiting bill; three tries on a refused one leave the line at
        // its saved time.
        QTest::newRow("refused, tried") << "rejected" << qint64(3) << "Saved 5 Mar, 9:05 AM";
        // With no sent time the word "sent" is followed by an empty text, hence the space at the
        // end, and with no reference there is no further dot.
        QTest::newRow("sent, no time, no reference") << "sent" << qint64(1) << "Saved 5 Mar, 9:05 AM · sent ";
    }
    void syncLogDetailLines()
    {
        QFETCH(QString, status);
        QFETCH(qint64, attempts);
        QFETCH(QString, line);
        QCOMPARE(SyncLogCard::detailLine(logRow(status, attempts)), line);
    }

    void aSentBillNamesItsTimeAndReference()
    {
        // With both fields filled the parts follow in a fixed order: saved, sent, reference. 14:30
        // is shown on the 12-hour clock as 2:30 PM.
        SyncLogRow row = logRow(QStringLiteral("sent"));
        row.sentAt = QDateTime(QDate(2026, 3, 5), QTime(14, 30));
        row.serverRef = QStringLiteral("ORD-9");
        QCOMPARE(SyncLogCard::detailLine(row), QStringLiteral("Saved 5 Mar, 9:05 AM · sent 5 Mar, 2:30 PM · ORD-9"));
    }

    void syncLogCountsAndLooks()
    {
        // An empty log still yields all three chips, each with a zero.
        QCOMPARE(SyncLogCard::chipLabels(SyncLogCard::counts({})),
            QStringList({QStringLiteral("All · 0"), QStringLiteral("Waiting · 0"), QStringLiteral("Not accepted · 0")}));
        const QList<SyncLogRow> rows{logRow(QStringLiteral("pending")), logRow(QStringLiteral("rejected")),
            logRow(QStringLiteral("sent")), logRow(QStringLiteral("odd"))};
        // Four rows, but only one waiting and one not accepted: the sent row and the one with an
        // unknown status are counted in the total alone.
        QCOMPARE(SyncLogCard::counts(rows), (SyncLogCard::Counts{4, 1, 1}));
        QCOMPARE(SyncLogCard::statusLook(QStringLiteral("sent")).label, QStringLiteral("Sent"));
        QCOMPARE(SyncLogCard::statusLook(QStringLiteral("sent")).color, QColor(0x10, 0xB9, 0x81));
        QCOMPARE(SyncLogCard::statusLook(QStringLiteral("rejected")).label, QStringLiteral("Not accepted"));
        QCOMPARE(SyncLogCard::statusLook(QStringLiteral("rejected")).color, QColor(0xEF, 0x44, 0x44));
        // An unknown status looks like a waiting one, although the counts above leave it out of
        // the waiting chip.
        QCOMPARE(SyncLogCard::statusLook(QStringLiteral("odd")).label, QStringLiteral("Waiting"));
        QCOMPARE(SyncLogCard::statusLook(QStringLiteral("pending")).color, QColor(0xF9, 0x73, 0x16));
    }

    void autoSyncLine()
    {
        QCOMPARE(SystemSettingsCard::autoSyncLine(1), QStringLiteral("Automatically sync data with backend every 1 minute."));
        QCOMPARE(SystemSettingsCard::autoSyncLine(5), QStringLiteral("Automatically sync data with backend every 5 minutes."));
    }

    void pageLayoutAndHeights()
    {
        QVERIFY(SettingsPage::isWide(QSize(1150, 640)));
        // Width alone is not enough: 1200 is wider than the case above, yet a height of 600 keeps
        // the page stacked. The next case is tall enough but one pixel short of 1150.
        QVERIFY(!SettingsPage::isWide(QSize(1200, 600)));
        QVERIFY(!SettingsPage::isWide(QSize(1149, 900)));
        QCOMPARE(SettingsPage::stackedHeight(SettingsSection::sync), 1560);
        QCOMPARE(SettingsPage::stackedHeight(SettingsSection::about), 620);
        QCOMPARE(SettingsPage::stackedHeight(SettingsSection::devices), 1700);
    }

    void updateRowViews()
    {
        const QDateTime now(QDate(2026, 3, 5), QTime(15, 0));
        const QDateTime earlier(QDate(2026, 3, 5), QTime(9, 5));
        // Without a last check, an up-to-date status must not claim that this is the newest
        // version, since nobody has asked yet.
        UpdateCheckRow::View never = UpdateCheckRow::viewOf(UpdateStatus::upToDate(), std::nullopt, false, now);
        QCOMPARE(never.status, QStringLiteral("Not checked yet"));
        QCOMPARE(never.lastChecked, QStringLiteral("Last checked: never"));
        QVERIFY(!never.getLabel);
        UpdateCheckRow::View newest = UpdateCheckRow::viewOf(UpdateStatus::upToDate(), earlier, true, now);
        QCOMPARE(newest.status, QStringLiteral("This is the newest version"));
        QCOMPARE(newest.lastChecked, QStringLiteral("Last checked: Today, 9:05 AM"));
        // A failed check sets the flag but leaves the status and the last good time as they were.
        QVERIFY(newest.failed);
        ReleaseInfo release;
        release.version = QStringLiteral("2.1.0");
        // An optional and a required release give the same row here; both offer the button with
        // the version in its label.
        for (const UpdateStatus& status : {UpdateStatus::available(release), UpdateStatus::required(release)}) {
            const UpdateCheckRow::View v = UpdateCheckRow::viewOf(status, earlier, false, now);
            QCOMPARE(v.status, QStringLiteral("Version 2.1.0 is available"));
            QVERIFY(v.release);
            QCOMPARE(v.getLabel, std::optional<QString>(QStringLiteral("Get 2.1.0")));
        }
        // A check has failed when its recorded time is missing or lies before the second argument.
        // Two seconds earlier is a failure; the very same moment is a success, so the comparison
        // must not be strict.
        QVERIFY(UpdateCheckRow::checkFailed(std::nullopt, now));
        QVERIFY(UpdateCheckRow::checkFailed(now.addSecs(-2), now));
        QVERIFY(!UpdateCheckRow::checkFailed(now, now));
    }

    void bannerAndTexts()
    {
        const ConnectedBanner::Look online = ConnectedBanner::lookOf(true);
        QCOMPARE(online.title, QStringLiteral("Connected to Torv website backend"));
        QCOMPARE(online.accent, QColor(0x10, 0xB9, 0x81));
        const ConnectedBanner::Look offline = ConnectedBanner::lookOf(false);
        QCOMPARE(offline.title, QStringLiteral("Working offline"));
        QCOMPARE(offline.accent, QColor(0xF5, 0x9E, 0x0B));
        QCOMPARE(offline.titleColor, QColor(0x9A, 0x5B, 0x00));
        QCOMPARE(AboutSection::brandingText(QStringLiteral("Torv POS")), QStringLiteral("Torv POS (portal: Channels > POS)"));
        QCOMPARE(BusinessProfileSection::prefixHelp(QStringLiteral("TORV-0001, TORV-0002 ...")),
            QStringLiteral("Invoice number will be like: TORV-0001, TORV-0002 ..."));
        // An empty example gives no help at all, not the opening words with nothing after them.
        QCOMPARE(BusinessProfileSection::prefixHelp(QString()), QString());
    }
};

// The test class is declared in a .cpp file with Q_OBJECT, so its moc output has to be included
// here, after the class.
POS_TEST_MAIN(SettingsRulesTest)
#include "settings_rules_test.moc"
