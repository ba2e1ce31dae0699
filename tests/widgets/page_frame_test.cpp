/*
 * Checks the page header card, status bar, problem details and brand header by building each
 * widget, driving it as the program or a user would, and reading its named parts back. The parts
 * are found by object name, so renaming one in the widgets breaks these tests. Most limits are
 * tested from both sides through data rows, and each slot builds its own widgets, so no state
 * passes through them from one test to the next. The brand header test on stored data also runs a
 * real database through a provider container, to prove that the header updates without being told.
 */
#include "core/db/db_provider.h"
#include "core/db/sales/sale_fixture.h"
#include "core/providers/provider_container.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "widgets/controls/header_button.h"
#include "widgets/dialogs/problem_details.h"
#include "widgets/page/brand_header.h"
#include "widgets/page/page_header_card.h"
#include "widgets/page/page_status_bar.h"
#include "widgets/page/status_bar_line.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include "support/test_main.h"

using namespace pos;

// Lets the optional travel in a QVariant, which is how QTest stores the values of a data column
// and hands them to QFETCH.
Q_DECLARE_METATYPE(std::optional<pos::StatusBarSync>)

namespace {

// A fixed time, so that a state counted as synced does not depend on when the tests run.
const QDateTime kNoon(QDate(2026, 12, 14), QTime(12, 5));

// Builds one sync state. With synced false, lastSuccessAt stays unset, which means never synced.
// An empty error leaves lastError unset, but a blank one such as two spaces is stored, so the row
// about blank errors really hands the widget code an error to judge.
StatusBarSync syncOf(bool online, bool syncing, bool synced, int unsent, const QString& error = {})
{
    StatusBarSync s;
    s.online = online;
    s.syncing = syncing;
    if (synced) {
        s.lastSuccessAt = kNoon;
    }
    s.unsentCount = unsent;
    if (!error.isEmpty()) {
        s.lastError = error;
    }
    return s;
}

// Finds a descendant by object name and type. A missing part ends the whole run through qFatal
// instead of returning null, so callers can dereference the result without a check.
template <class W = QWidget>
W* part(const QWidget& in, const char* name)
{
    auto* w = in.findChild<W*>(QLatin1String(name));
    if (!w) {
        qFatal("no part named %s", name);
    }
    return w;
}

// isVisibleTo asks whether the part would show if the outer widget did, so the answer does not
// wait for the window to reach the screen. A part that was never created still aborts in part():
// false means hidden, not absent.
bool shown(const QWidget& in, const char* name) { return part(in, name)->isVisibleTo(&in); }

} // namespace

class PageFrameTest : public QObject {
    Q_OBJECT

private slots:
    // The card's content is 42 narrower than the card (insets 20, border 1).
    void headerActionsMoveBesideTheHeadingAt860_data()
    {
        QTest::addColumn<int>("contentWidth");
        QTest::addColumn<bool>("beside");
        QTest::newRow("859 stacks") << 859 << false;
        QTest::newRow("860 beside") << 860 << true;
        QTest::newRow("1200 beside") << 1200 << true;
    }
    void headerActionsMoveBesideTheHeadingAt860()
    {
        QFETCH(int, contentWidth);
        QFETCH(bool, beside);
        int pressed = 0;
        // The first button's callback holds a reference to pressed, so pressed is declared before
        // the card and outlives it. The second button gets no callback, which is the disabled case
        // checked at the end.
        PageHeaderCard card(appIcon(AppIcon::receipt), QStringLiteral("Purchases"),
            QStringLiteral("Manage purchase orders, receive stock and track supplier invoices"),
            {new HeaderButton(appIcon(AppIcon::add), QStringLiteral("Create Purchase"), true, [&pressed] { ++pressed; }),
                new HeaderButton(appIcon(AppIcon::receipt), QStringLiteral("Close Day"), false)});
        // The limit applies to the content and not to the card, so the 42 is added back: 859 makes
        // a card 901 wide and 860 one of 902.
        card.resize(contentWidth + 42, 200);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card, pos::test::kWaitMs));
        QCOMPARE(card.actionsBeside(), beside);

        const QRect heading = part(card, "pageHeaderHeading")->geometry();
        const QRect actions = part(card, "pageHeaderActions")->geometry();
        // Beside means that the actions start no further left than the heading's right edge and
        // overlap it in height. The exact vertical position is left open, because only the stacked
        // layout has a fixed gap to compare.
        if (beside) {
            QVERIFY(actions.left() >= heading.right());
            QVERIFY(actions.top() < heading.bottom());
        } else {
            QCOMPARE(actions.left(), heading.left());
            // QRect::bottom() is the last row inside the rectangle, so the 1 steps to the first
            // row below it and 14 is the gap.
            QCOMPARE(actions.top(), heading.bottom() + 1 + 14);
        }

        // Children come back in the order they were added, so index 0 is the primary button and
        // index 1 the one without an action.
        const auto buttons = card.findChildren<HeaderButton*>();
        QCOMPARE(buttons.size(), 2);
        QTest::mouseClick(buttons[0], Qt::LeftButton);
        QCOMPARE(pressed, 1);
        // Without an action the secondary button is there but disabled.
        QVERIFY(!buttons[1]->isEnabled());
        // The count must stay at 1: a click on the disabled button may neither run a callback nor
        // reach the other button.
        QTest::mouseClick(buttons[1], Qt::LeftButton);
        QCOMPARE(pressed, 1);
        QCOMPARE(buttons[1]->property("role").toString(), QStringLiteral("headerSecondary"));
    }

    // A text-only button ("Close short") has no icon to tint: it shows none
    // and asks no painter to draw on an empty picture, in either state.
    void headerButtonWithoutAnIcon()
    {
        // Set before the button exists, so that a painter warning from its constructor fails the
        // test as well. The pattern lasts for this test function only.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("QPainter")));
        HeaderButton button(QIcon(), QStringLiteral("Close short"), false, [] { });
        QVERIFY(button.icon().isNull());
        button.setEnabled(false);
        QVERIFY(button.icon().isNull());
        button.resize(button.sizeHint());
        // grab() paints the button into a pixmap without showing it. This forces the drawing code
        // to run in the disabled state, where a painter warning would appear.
        QVERIFY(!button.grab().isNull());
    }

    void headerWithoutActionsShowsOnlyTheHeading()
    {
        PageHeaderCard card(appIcon(AppIcon::store), QStringLiteral("Products"), QStringLiteral("Everything the shop sells"));
        card.resize(600, 120);
        card.show();
        QVERIFY(shown(card, "pageHeaderHeading"));
        // The actions part exists even when no buttons are given; it is only hidden. Were it not
        // created at all, part() would abort here.
        QVERIFY(!shown(card, "pageHeaderActions"));
    }

    void statusBarLineTellsTheRealState_data()
    {
        QTest::addColumn<std::optional<StatusBarSync>>("sync");
        QTest::addColumn<QString>("connection");
        QTest::addColumn<QColor>("dot");
        QTest::addColumn<QString>("syncText");
        QTest::addColumn<QColor>("syncColor");

        const QColor green(0x10, 0xB9, 0x81), orange(0xF9, 0x73, 0x16), red(0xEF, 0x44, 0x44), grey(0x64, 0x74, 0x8B);
        // An empty optional must give empty texts and invalid colours, which is what a default
        // QString and QColor compare equal to.
        QTest::newRow("not known yet: claims nothing")
            << std::optional<StatusBarSync>() << QString() << QColor() << QString() << QColor();
        QTest::newRow("online and synced") << std::optional(syncOf(true, false, true, 0)) << "Connected to Torv backend" << green
                                           << "Stock, orders and customers synced" << grey;
        QTest::newRow("online, never synced")
            << std::optional(syncOf(true, false, false, 0)) << "Connected to Torv backend" << green << "Not synced yet" << grey;
        // Syncing takes precedence over waiting bills: two are unsent here, yet the text does not
        // mention them and the colour stays grey.
        QTest::newRow("syncing") << std::optional(syncOf(true, true, true, 2)) << "Connected to Torv backend" << green
                                 << "Syncing..." << grey;
        // One bill takes the singular wording; the failed row below, with 3, covers the plural.
        QTest::newRow("offline with one unsent")
            << std::optional(syncOf(false, false, true, 1)) << "Offline" << orange << "1 bill waiting to upload" << orange;
        QTest::newRow("offline, nothing unsent") << std::optional(syncOf(false, false, true, 0)) << "Offline" << orange
                                                 << "Stock, orders and customers synced" << grey;
        // A failure outranks the orange of waiting bills but keeps their count in the text. The
        // connection stays green, since being online and having synced are judged separately.
        QTest::newRow("failed with unsent") << std::optional(syncOf(true, false, true, 3, "HTTP 502"))
                                            << "Connected to Torv backend" << green
                                            << "Last sync failed, 3 bills waiting to upload" << red;
        QTest::newRow("blank error is no failure")
            << std::optional(syncOf(true, false, true, 0, "  ")) << "Connected to Torv backend" << green
            << "Stock, orders and customers synced" << grey;
    }
    void statusBarLineTellsTheRealState()
    {
        QFETCH(std::optional<StatusBarSync>, sync);
        const StatusBarLine line = statusBarLine(sync);
        // QTEST compares with the current row's column of that name, so the expected values need
        // no QFETCH of their own.
        QTEST(line.connectionText, "connection");
        QTEST(line.dotColor, "dot");
        QTEST(line.syncText, "syncText");
        QTEST(line.syncColor, "syncColor");
        // The error's own words are kept out of the line and must be found in the tooltip. The
        // guard skips rows with no error or a blank one, so only the "HTTP 502" row gets this far.
        if (sync && sync->lastError && !sync->lastError->trimmed().isEmpty()) {
            QVERIFY(line.syncTooltip.contains(*sync->lastError));
        }
    }

    void statusBarShowsSyncPartFrom900_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("syncPart");
        QTest::newRow("899 narrow") << 899 << "1.4.0" << false;
        QTest::newRow("900 wide") << 900 << "1.4.0" << true;
        QTest::newRow("900 without version") << 900 << "" << true;
    }
    void statusBarShowsSyncPartFrom900()
    {
        QFETCH(int, width);
        QFETCH(QString, version);
        QFETCH(bool, syncPart);
        // The amount is chosen to show both parts of the formatting: 1234.5 needs a thousands
        // separator and a padded second decimal to become 1,234.50.
        PageStatusBar bar(appIcon(AppIcon::cart), QStringLiteral("3 items in cart"), 1234.5);
        bar.setVersion(version);
        bar.setSync(syncOf(true, false, true, 0));
        bar.resize(width, 52);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar, pos::test::kWaitMs));

        QCOMPARE(part<QLabel>(bar, "statusBarLabel")->text(), QStringLiteral("3 items in cart"));
        QCOMPARE(part<QLabel>(bar, "statusBarTotal")->text(), QStringLiteral("Total: ₹1,234.50"));
        // The label and total above are required at every width. These parts must come and go
        // together at 900, while the version also needs a text to show.
        QCOMPARE(shown(bar, "statusBarConnection"), syncPart);
        QCOMPARE(shown(bar, "statusBarDot"), syncPart);
        QCOMPARE(shown(bar, "statusBarGlobe"), syncPart);
        QCOMPARE(shown(bar, "statusBarSync"), syncPart);
        QCOMPARE(shown(bar, "statusBarVersion"), syncPart && !version.isEmpty());
        if (syncPart) {
            QCOMPARE(part<QLabel>(bar, "statusBarConnection")->text(), QStringLiteral("Connected to Torv backend"));
            QCOMPARE(part<QLabel>(bar, "statusBarSync")->text(), QStringLiteral("Stock, orders and customers synced"));
            if (!version.isEmpty()) {
                QCOMPARE(part<QLabel>(bar, "statusBarVersion")->text(), QStringLiteral("v1.4.0"));
            }
        }
    }

    // The fixed claim is gone: an unknown state shows no connection text,
    // and a new state replaces the old one.
    void statusBarFollowsTheSyncItIsGiven()
    {
        PageStatusBar bar(appIcon(AppIcon::cart), QStringLiteral("0 items in cart"), 0);
        bar.setVersion(QStringLiteral("1.4.0"));
        bar.resize(1000, 52);
        bar.show();
        // No sync state has been set yet, so the connection part stays hidden although 1000 is
        // wide enough for it. The version does not depend on the state and shows at once.
        QVERIFY(!shown(bar, "statusBarConnection"));
        QVERIFY(shown(bar, "statusBarVersion"));
        bar.setSync(syncOf(false, false, true, 2));
        QCOMPARE(part<QLabel>(bar, "statusBarConnection")->text(), QStringLiteral("Offline"));
        QCOMPARE(part<QLabel>(bar, "statusBarSync")->text(), QStringLiteral("2 bills waiting to upload"));
        bar.setSync(syncOf(true, false, true, 0));
        QCOMPARE(part<QLabel>(bar, "statusBarConnection")->text(), QStringLiteral("Connected to Torv backend"));
        // Going back to an unknown state must hide the text again, not leave the last known
        // connection standing.
        bar.setSync(std::nullopt);
        QVERIFY(!shown(bar, "statusBarConnection"));
    }

    void problemDetailsStaysCopiedThroughFolding()
    {
        // The long run of x has no place to break, so the text box has to cope with it while still
        // returning the detail unchanged, with no line breaks added.
        const QString detail = QStringLiteral("POST /terminal/sales\nHTTP 502 Bad Gateway\n") + QString(400, QLatin1Char('x'));
        // Puts a different text on the clipboard first, so that finding the detail there later
        // proves the click copied it.
        QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
        ProblemDetails details(detail);
        details.resize(400, 300);
        details.show();
        auto* toggle = part<QToolButton>(details, "problemDetailsToggle");
        auto* copy = part<QToolButton>(details, "problemDetailsCopy");
        QCOMPARE(toggle->text(), QStringLiteral("Details for your developer"));
        QCOMPARE(copy->text(), QStringLiteral("Copy"));
        QVERIFY(!shown(details, "problemDetailsBox"));

        // Copying is tried while the box is still folded, so it cannot depend on the text being on
        // show.
        QTest::mouseClick(copy, Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), detail);
        QCOMPARE(copy->text(), QStringLiteral("Copied"));

        QTest::mouseClick(toggle, Qt::LeftButton);
        QVERIFY(shown(details, "problemDetailsBox"));
        QCOMPARE(part<QTextEdit>(details, "problemDetailsText")->toPlainText(), detail);
        QTest::mouseClick(toggle, Qt::LeftButton);
        QVERIFY(!shown(details, "problemDetailsBox"));
        QCOMPARE(copy->text(), QStringLiteral("Copied"));

        // A new failure starts over.
        ProblemDetails next(QStringLiteral("other"));
        QCOMPARE(part<QToolButton>(next, "problemDetailsCopy")->text(), QStringLiteral("Copy"));
    }

    void problemDetailsBoxNeverPasses180()
    {
        QStringList lines;
        // Sixty lines overflow the box in any readable font: even at 4 pixels a line they would
        // need 240, well past 180.
        for (int i = 0; i < 60; ++i) {
            lines << QStringLiteral("#%1 frame in sync cycle").arg(i);
        }
        ProblemDetails details(lines.join(QLatin1Char('\n')));
        details.resize(400, 600);
        details.show();
        QTest::mouseClick(part<QToolButton>(details, "problemDetailsToggle"), Qt::LeftButton);
        // Waits until the opened box has been given a height before comparing it with the exact
        // limit.
        POS_TRY_VERIFY(part(details, "problemDetailsBox")->height() > 0);
        QCOMPARE(part(details, "problemDetailsBox")->height(), 180);

        ProblemDetails shortOne(QStringLiteral("timeout"));
        shortOne.resize(400, 600);
        shortOne.show();
        QTest::mouseClick(part<QToolButton>(shortOne, "problemDetailsToggle"), Qt::LeftButton);
        // A single line must leave the box under 60, which shows that 180 is an upper limit and
        // not a fixed height.
        QVERIFY(part(shortOne, "problemDetailsBox")->height() < 60);
    }

    void brandHeaderLeavesOutALogoItCannotRead_data()
    {
        // A file name inside the test's temporary folder. The null string stands for no path at
        // all, and "gone.png" is never written, so that path leads nowhere.
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("logo");
        QTest::newRow("no logo cached") << QString() << false;
        QTest::newRow("missing file") << "gone.png" << false;
        QTest::newRow("not an image") << "notes.png" << false;
        QTest::newRow("a real image") << "logo.png" << true;
        // 100,000 by 1 in a few bytes: refused from its header, not decoded.
        QTest::newRow("far wider than a logo") << "wide.png" << false;
        // 4096 by 16 must load while 100,000 by 1 must not, so the two rows enclose the accepted
        // width from both sides.
        QTest::newRow("a logo at the largest size") << "largest.png" << true;
    }
    void brandHeaderLeavesOutALogoItCannotRead()
    {
        QFETCH(QString, file);
        QFETCH(bool, logo);
        // Declared before the header so that the folder outlives it: the logo is loaded after
        // setLogoPath returns and its file must still be there.
        QTemporaryDir dir;
        QImage image(64, 64, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(dir.filePath(QStringLiteral("logo.png"))));
        if (file == QLatin1String("wide.png") || file == QLatin1String("largest.png")) {
            // One bit a pixel keeps even the widest picture small: 100,000 pixels take 12,500
            // bytes before compression. The fill matters because a new QImage holds uninitialised
            // memory.
            QImage other(file == QLatin1String("wide.png") ? QSize(100000, 1) : QSize(4096, 16), QImage::Format_Mono);
            other.fill(0);
            QVERIFY(other.save(dir.filePath(file)));
        }
        QFile notes(dir.filePath(QStringLiteral("notes.png")));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("this is not a picture");
        // Closing flushes the text to disk, so the header meets a file with a picture's name but
        // no picture in it, not an empty one.
        notes.close();

        BrandHeader header;
        PosBranding branding;
        branding.appName = QStringLiteral("Sharma Stores");
        header.setBranding(branding);
        header.setLogoPath(file.isEmpty() ? std::nullopt : std::optional(dir.filePath(file)));
        header.resize(500, 60);
        header.show();
        QVERIFY(QTest::qWaitForWindowExposed(&header, pos::test::kWaitMs));
        // Without this wait the rows that expect no logo could pass merely because loading had not
        // finished.
        POS_TRY_VERIFY(!header.loadingLogo());

        QCOMPARE(header.showsLogo(), logo);
        QCOMPARE(shown(header, "brandHeaderLogo"), logo);
        auto* name = part<QLabel>(header, "brandHeaderName");
        QCOMPARE(name->text(), QStringLiteral("Sharma Stores"));
        // Centred: the same room on either side of what is shown.
        const int left = logo ? part(header, "brandHeaderLogo")->geometry().left() : name->geometry().left();
        // The right side is counted in free pixels: in a header 500 wide, content from 150 to 349
        // leaves 500 - 349 - 1 = 150, equal to the left. One pixel of difference is allowed for an
        // odd remainder.
        QVERIFY(qAbs(left - (header.width() - name->geometry().right() - 1)) <= 1);
    }

    // Bound to the terminal row, the header follows a new branding and a
    // newly cached logo, and a damaged stored branding shows the default name.
    void brandHeaderFollowsTheTerminalRow()
    {
        test::SaleDb db;
        db.pair();
        ProviderContainer container;
        // The deleter does nothing because db keeps ownership of the database. The container must
        // therefore not outlive db, which the order of declaration ensures. The override has to be
        // in place before the header is built from the container.
        container.overrideWith(dbProvider, std::shared_ptr<AppDb>(db.db.get(), [](AppDb*) {}));
        QImage image(48, 48, QImage::Format_RGB32);
        image.fill(Qt::blue);
        const QString logo = db.dir.filePath(QStringLiteral("brand_logo.png"));
        QVERIFY(image.save(logo));

        BrandHeader header(container);
        header.show();
        POS_TRY_COMPARE(header.appName(), QStringLiteral("TORV POS"));
        QVERIFY(!header.showsLogo());

        // Only the row is changed and the header is not called, so the new name and logo can
        // arrive only by its watching the database. Both checks wait, as the update is not
        // immediate.
        db.exec(QStringLiteral("UPDATE terminal_config SET branding_json = ?, logo_path = ?"),
            {QStringLiteral("{\"app_name\": \"Sharma Stores\", \"primary_color\": \"#1B5E20\"}"), logo});
        POS_TRY_COMPARE(header.appName(), QStringLiteral("Sharma Stores"));
        POS_TRY_VERIFY(header.showsLogo());

        // logo_path is left alone, so the logo must survive the damaged branding. The name falls
        // back to the default and does not keep the last good one.
        db.exec(QStringLiteral("UPDATE terminal_config SET branding_json = ?"), {QStringLiteral("not json")});
        POS_TRY_COMPARE(header.appName(), QStringLiteral("TORV POS"));
        QVERIFY(header.showsLogo());
        // Disposed while the header and the database both still exist; leaving the scope then
        // destroys the header, the container and the database in that order.
        container.dispose();
    }

    void brandHeaderNameTakesTheBrandColour()
    {
        QWidget window;
        auto* header = new BrandHeader(&window);
        window.show();
        auto* name = part<QLabel>(*header, "brandHeaderName");
        // Before any theme is applied the name already has the default brand colour, so the later
        // check shows a real change.
        QCOMPARE(name->palette().color(QPalette::WindowText), BrandColors::defaults().primary);
        QCOMPARE(name->font().weight(), QFont::ExtraBold);
        PosBranding green;
        green.primaryColor = QStringLiteral("#1B5E20");
        // The theme is applied to the window and not to the header, so the colour has to reach a
        // child widget. It is read straight afterwards, without waiting.
        AppTheme::build(BrandColors::from(green)).apply(&window);
        QCOMPARE(name->palette().color(QPalette::WindowText), QColor(0x1B, 0x5E, 0x20));
    }
};

// The test class is defined in a .cpp file, so its moc output has to be included after it; QTest
// finds the slots through that meta-object.
POS_TEST_MAIN(PageFrameTest)
#include "page_frame_test.moc"
