/*
 * Checks the rules that take a release manifest to an update offer: parsing it, comparing its
 * versions with the running one, choosing a status, and producing the dialog texts and download
 * address. Most tests are table driven, with a _data slot that fills the rows QtTest feeds to the
 * slot of the same name. The browser is replaced by a callback, so opening a download can be
 * checked without launching anything.
 */
#include "features/release/release_controller.h"
#include "features/release/release_info.h"
#include "features/release/update_status.h"
#include "utils/json.h"

#include <QtTest>

#include "support/std_metatypes.h"
#include "support/test_main.h"

using namespace pos;

namespace {

// The address is filed under the "windows" key; without one the file map stays empty, which is how
// a release with no installer is built.
ReleaseInfo release(const char* version, const char* minVersion = "0.0.0", std::optional<QString> url = std::nullopt)
{
    ReleaseInfo r;
    r.version = QString::fromLatin1(version);
    r.minVersion = QString::fromLatin1(minVersion);
    if (url) {
        r.files.insert(QStringLiteral("windows"), *url);
    }
    return r;
}

} // namespace

// Lets the enum travel through a QtTest column and QFETCH. The macro specialises a Qt template, so
// it has to stand at global scope and ahead of its first use.
Q_DECLARE_METATYPE(pos::UpdateStatus::Kind)

class ReleaseRulesTest : public QObject {
    Q_OBJECT

private slots:
    void compareVersions_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("order");
        QTest::newRow("lower") << "1.4.2"
                               << "1.5.0" << -1;
        // Parts compare as numbers: 10 beats 9 here, while a plain text comparison would put
        // "1.10.0" before "1.9.9".
        QTest::newRow("higher minor beats lower patch") << "1.10.0"
                                                        << "1.9.9" << 1;
        QTest::newRow("build suffix dropped") << "1.5.0+27"
                                              << "1.5.0" << 0;
        QTest::newRow("missing part is 0") << "1.5"
                                           << "1.5.0" << 0;
        // Only three parts count, so releases that differ just in a fourth compare as equal.
        QTest::newRow("fourth part ignored") << "1.5.0.9"
                                             << "1.5.0" << 0;
        QTest::newRow("non-number part is 0") << "1.5.x"
                                              << "1.5.0" << 0;
        QTest::newRow("empty is 0.0.0") << ""
                                        << "0.0.0" << 0;
    }
    void compareVersions()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, order);
        QCOMPARE(pos::compareVersions(a, b), order);
        // Swapping the arguments must negate the result. Both checks compare exact values, so the
        // function has to return -1, 0 or 1 and not just any number of the right sign.
        QCOMPARE(pos::compareVersions(b, a), -order);
    }

    void statusFor_data()
    {
        QTest::addColumn<QString>("running");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("minVersion");
        QTest::addColumn<UpdateStatus::Kind>("kind");
        QTest::newRow("available") << "1.4.2"
                                   << "1.5.0"
                                   << "1.0.0" << UpdateStatus::Kind::UpdateAvailable;
        // 1.4.2 is below the minimum 1.4.3, so the update is forced; in the row above the minimum
        // is 1.0.0 and the same running version only gets an offer.
        QTest::newRow("required") << "1.4.2"
                                  << "1.5.0"
                                  << "1.4.3" << UpdateStatus::Kind::UpdateRequired;
        QTest::newRow("build suffix: up to date") << "1.5.0+27"
                                                  << "1.5.0"
                                                  << "0.0.0" << UpdateStatus::Kind::UpToDate;
        QTest::newRow("newer than the release") << "1.6.0"
                                                << "1.5.0"
                                                << "0.0.0" << UpdateStatus::Kind::UpToDate;
        // A minimum of 0.0.0 is the value fromJson gives when the manifest names none, and no
        // version sorts below it.
        QTest::newRow("no minimum never requires") << "0.0.1"
                                                   << "1.5.0"
                                                   << "0.0.0" << UpdateStatus::Kind::UpdateAvailable;
        // An empty version compares as 0.0.0, which is below 1.4.3 and would force an update. The
        // status has to handle this case before comparing, so that a till that cannot tell its
        // version is not blocked.
        QTest::newRow("unknown running version") << ""
                                                 << "1.5.0"
                                                 << "1.4.3" << UpdateStatus::Kind::UpToDate;
    }
    void statusFor()
    {
        QFETCH(QString, running);
        QFETCH(QString, version);
        QFETCH(QString, minVersion);
        QFETCH(UpdateStatus::Kind, kind);
        ReleaseInfo r;
        r.version = version;
        r.minVersion = minVersion;
        QCOMPARE(pos::statusFor(running, r).kind, kind);
        // With no release known, the answer is up to date whatever version is running.
        QCOMPARE(pos::statusFor(running, std::nullopt).kind, UpdateStatus::Kind::UpToDate);
    }

    void fromJson_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("minVersion");
        QTest::newRow("full")
            << R"({"version":"1.5.0","min_version":"1.2.0","notes":"Faster","files":{"windows":{"url":"https://x.in/a.exe"}},"extra":1})"
            << true << "1.2.0";
        QTest::newRow("version only") << R"({"version":"1.5.0"})" << true << "0.0.0";
        QTest::newRow("nulls count as absent")
            << R"({"version":"1.5.0","min_version":null,"notes":null,"files":null})" << true << "0.0.0";
        // The version is the one required field. In the invalid rows the last column is only a
        // filler, because the test returns before reading it.
        QTest::newRow("no version") << R"({"min_version":"1.0.0"})" << false << "";
        QTest::newRow("version a number") << R"({"version":150})" << false << "";
        QTest::newRow("notes a list") << R"({"version":"1.5.0","notes":["a"]})" << false << "";
        // A file entry that is present must be complete: one bad entry rejects the whole manifest
        // instead of being skipped.
        QTest::newRow("file without url") << R"({"version":"1.5.0","files":{"windows":{}}})" << false << "";
        QTest::newRow("file not an object") << R"({"version":"1.5.0","files":{"windows":"https://x.in/a.exe"}})" << false << "";
        QTest::newRow("not an object") << R"(["1.5.0"])" << false << "";
    }
    void fromJson()
    {
        QFETCH(QString, json);
        QFETCH(bool, valid);
        QFETCH(QString, minVersion);
        const Json parsed = Json::parse(json.toStdString());
        if (!valid) {
            // Json::parse has already succeeded above, so the exception must come from the checks
            // on field shapes, not from broken JSON syntax.
            QVERIFY_THROWS_EXCEPTION(RecordFormatException, ReleaseInfo::fromJson(parsed));
            return;
        }
        QCOMPARE(ReleaseInfo::fromJson(parsed).minVersion, minVersion);
    }

    // Installer addresses from the manifest are used only over HTTPS.
    void downloadAddress_data()
    {
        QTest::addColumn<std::optional<QString>>("url");
        QTest::addColumn<bool>("offered");
        QTest::newRow("https") << std::optional<QString>(QStringLiteral("https://dl.example.in/pos-1.5.0.exe")) << true;
        // Plain HTTP is accepted for the loopback address, the one exception among these rows to
        // the HTTPS rule.
        QTest::newRow("loopback http") << std::optional<QString>(QStringLiteral("http://127.0.0.1:8080/pos.exe")) << true;
        QTest::newRow("plain http") << std::optional<QString>(QStringLiteral("http://dl.example.in/pos.exe")) << false;
        QTest::newRow("javascript") << std::optional<QString>(QStringLiteral("javascript:alert(1)")) << false;
        QTest::newRow("file") << std::optional<QString>(QStringLiteral("file:///C:/Windows/system32/calc.exe")) << false;
        QTest::newRow("none") << std::optional<QString>() << false;
    }
    void downloadAddress()
    {
        QFETCH(std::optional<QString>, url);
        QFETCH(bool, offered);
        const ReleaseInfo r = release("1.5.0", "0.0.0", url);
        // The dialog and openDownload must agree on every address: one that is refused is neither
        // shown as a download nor handed to the browser.
        QCOMPARE(updateDialogText(r, QStringLiteral("1.4.2")).downloadUrl.has_value(), offered);
        QList<QUrl> opened;
        const auto open = [&opened](const QUrl& u) {
            opened << u;
            return true;
        };
        QCOMPARE(openDownload(r, open), offered);
        // Counting the calls proves that a refused address never reaches the callback, which a
        // false result alone would not show.
        QCOMPARE(opened.size(), offered ? 1 : 0);
        if (offered) {
            // Reading the optional is fine here because the row without an address expects no
            // offer and skips this branch.
            QCOMPARE(opened[0].toString(), *url);
        }
    }

    void texts()
    {
        ReleaseInfo r = release("1.5.0");
        r.notes = QStringLiteral("Faster billing");
        const UpdateDialogText text = updateDialogText(r, QStringLiteral("1.4.2"));
        QCOMPARE(text.title, QStringLiteral("Version 1.5.0 is available"));
        QCOMPARE(text.body,
            QStringLiteral(
                "This till has version 1.4.2. Install the new version over it: products, bills and pairing are kept."));
        QCOMPARE(text.notes, QStringLiteral("Faster billing"));
        QCOMPARE(
            openDownloadFallback(QStringLiteral("https://x.in/a.exe")), QStringLiteral("Open https://x.in/a.exe in a browser."));

        QCOMPARE(updateChipLabel(UpdateStatus::available(r)), std::optional<QString>(QStringLiteral("Update 1.5.0")));
        // The chip is labelled only for an optional update; a required one and an up-to-date till
        // both give no label.
        QVERIFY(!updateChipLabel(UpdateStatus::required(r)));
        QVERIFY(!updateChipLabel(UpdateStatus::upToDate()));
        // The browser refusing gives false.
        const auto refuse = [](const QUrl&) { return false; };
        // The address is HTTPS and passes the check, so the false here can only come from the
        // callback's own result.
        QVERIFY(!openDownload(release("1.5.0", "0.0.0", QStringLiteral("https://x.in/a.exe")), refuse));
    }
};

POS_TEST_GUILESS_MAIN(ReleaseRulesTest)
#include "release_rules_test.moc"
