/*
 * Exercises the update chip and the update dialog as widgets, finding their parts by object name,
 * so renaming an object breaks these tests. The chip follows a status notifier that the test sets
 * by hand and reports clicks through a callback. The dialog is built from a release and the
 * running version, with an optional function that opens the download address.
 */
#include "features/release/release_controller.h"
#include "features/release/update_checker.h"
#include "widgets/update/update_chip.h"
#include "widgets/update/update_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include "support/test_main.h"

using namespace pos;

namespace {

// Without a url the files map stays empty, which is how a release that offers no download looks to
// the dialog.
ReleaseInfo updateWidgetsRelease(std::optional<QString> url)
{
    ReleaseInfo r;
    r.version = QStringLiteral("1.5.0");
    r.notes = QStringLiteral("Faster billing");
    if (url) {
        r.files.insert(QStringLiteral("windows"), *url);
    }
    return r;
}

// Makes setState callable from the test, so each status can be set directly without a controller
// or a checker.
class StatusSource final : public StateNotifier<UpdateStatus> {
public:
    void set(UpdateStatus s) { setState(std::move(s)); }
};

} // namespace

class UpdateWidgetsTest : public QObject {
    Q_OBJECT

private slots:
    void chipShowsOnlyAnAvailableUpdate()
    {
        auto status = std::make_shared<StatusSource>();
        QList<QString> opened;
        UpdateChip chip(status, [&opened](const ReleaseInfo& r) { opened << r.version; });
        // The chip itself has to be shown: a child of a hidden widget counts as not visible, and
        // the checks for a hidden button would then pass whatever the status.
        chip.show();
        auto* button = chip.findChild<QToolButton*>(QStringLiteral("update_chip_button"));
        QVERIFY(!button->isVisible());

        status->set(UpdateStatus::available(updateWidgetsRelease(std::nullopt)));
        // Checked with no wait in between, so the chip has to react within set().
        QVERIFY(button->isVisible());
        QCOMPARE(button->text(), QStringLiteral("Update 1.5.0"));
        button->click();
        QCOMPARE(opened, QList<QString>{QStringLiteral("1.5.0")});

        // Required is the gate's business, not the chip's.
        status->set(UpdateStatus::required(updateWidgetsRelease(std::nullopt)));
        QVERIFY(!button->isVisible());
    }

    void dialogOffersDownloadOnlyForASafeAddress()
    {
        UpdateDialog without(updateWidgetsRelease(std::nullopt), QStringLiteral("1.4.2"));
        QVERIFY(without.findChild<QPushButton*>(QStringLiteral("update_later")));
        QVERIFY(!without.findChild<QPushButton*>(QStringLiteral("update_download")));
        QCOMPARE(without.findChild<QLabel*>(QStringLiteral("update_notes"))->text(), QStringLiteral("Faster billing"));

        // An address is present here, but over plain http, and the dialog leaves the button out
        // just as it does with no address.
        UpdateDialog plainHttp(updateWidgetsRelease(QStringLiteral("http://dl.example.in/pos.exe")), QStringLiteral("1.4.2"));
        QVERIFY(!plainHttp.findChild<QPushButton*>(QStringLiteral("update_download")));
    }

    void downloadThatCannotOpenShowsTheAddress()
    {
        int opened = 0;
        // Stands in for a system that cannot open the address: it returns false, and the count
        // shows the dialog tried exactly once.
        const auto refuse = [&opened](const QUrl&) {
            ++opened;
            return false;
        };
        UpdateDialog dialog(updateWidgetsRelease(QStringLiteral("https://dl.example.in/pos.exe")), QStringLiteral("1.4.2"), refuse);
        dialog.show();
        auto* download = dialog.findChild<QPushButton*>(QStringLiteral("update_download"));
        QVERIFY(download);
        download->click();
        QCOMPARE(opened, 1);
        auto* message = dialog.findChild<QLabel*>(QStringLiteral("update_message"));
        // Visible only because the dialog was shown above and is still open after the click, so
        // the user can copy the address by hand.
        QVERIFY(message->isVisible());
        QCOMPARE(message->text(), QStringLiteral("Open https://dl.example.in/pos.exe in a browser."));
        QVERIFY(dialog.isVisible());
    }
};

POS_TEST_MAIN(UpdateWidgetsTest)
#include "update_widgets_test.moc"
