// vantrel-screenshot: renders a shared component or the gallery offscreen
// to a PNG, so a change can be looked at without starting the till.

#include "billing_shot.h"
#include "card_gallery.h"
#include "component_gallery.h"
#include "customers_shot.h"
#include "devices_shot.h"
#include "dialog_gallery.h"
#include "forms_gallery.h"
#include "handover_shot.h"
#include "sales_orders_shot.h"
#include "wholesale_shot.h"
#include "labels_shot.h"
#include "catalog_shot.h"
#include "list_gallery.h"
#include "purchases_gallery.h"
#include "purchases_shot.h"
#include "settings_gallery.h"
#include "settings_shot.h"
#include "models/transfer/pos_branding.h"
#include "reports_gallery.h"
#include "login_shot.h"
#include "return_shot.h"
#include "sales_shot.h"
#include "theme/app_theme.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTextStream>
#include <QVBoxLayout>
#include <QWidget>

using namespace pos;

namespace {

// The --size given on the command line, read before Qt starts.
QSize shotSizeArgument(int argc, char** argv)
{
    // The same default as the parser's --size option below; the two have to change together, or
    // screen and window differ.
    QString text = QStringLiteral("1280x720");
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        // A trailing "--size" without a value is passed over here. If the option is given more
        // than once, the last one counts.
        if ((arg == QLatin1String("-s") || arg == QLatin1String("--size")) && i + 1 < argc) {
            text = QString::fromLocal8Bit(argv[i + 1]);
        } else if (arg.startsWith(QLatin1String("--size="))) {
            // "--size=" is seven characters long, so "--size=800x600" leaves "800x600".
            text = arg.mid(7);
        }
    }
    const QStringList parts = text.split(QLatin1Char('x'));
    // "1280x720" gives two parts and a valid size. A part that is no number becomes 0, and a wrong
    // count of parts gives an invalid QSize; the caller ignores both, and the full check comes
    // after parsing.
    return parts.size() == 2 ? QSize(parts[0].toInt(), parts[1].toInt()) : QSize();
}

} // namespace

// Prepares the platform, parses the command line and then looks the name up, first among the
// whole-screen shots and then among the galleries. Returns 0 when a picture was written or the
// names were listed, 1 when the gallery picture could not be saved and 2 for wrong arguments. The
// shots return exit codes of their own.
int main(int argc, char** argv)
{
    // The offscreen screen is as large as the shot (800 x 600 otherwise), so
    // a dialog measures its room against the window as on a till.
    QTemporaryFile screens(QDir::tempPath() + QStringLiteral("/vantrel-screen-XXXXXX.json"));
    // A platform chosen by the caller is left alone, and then no screen file is written.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        QByteArray platform("offscreen");
        const QSize shot = shotSizeArgument(argc, argv);
        // If the size is unusable or the file cannot be made, plain "offscreen" with its default
        // screen is used.
        if (shot.width() > 0 && shot.height() > 0 && screens.open()) {
            screens.write(QStringLiteral(R"({"screens": [{"name": "shot", "x": 0, "y": 0, "width": %1, "height": %2,)"
                                         R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                              .arg(shot.width())
                              .arg(shot.height())
                              .toUtf8());
            // Closing flushes the text so the platform plugin can read it. The file itself stays
            // until screens is destroyed at the end of main.
            screens.close();
            // Gives a value like "offscreen:configfile=/tmp/vantrel-screen-Ab12Cd.json".
            platform += ":configfile=" + QFile::encodeName(screens.fileName());
        }
        // Has to be set before QApplication is constructed, which is when Qt loads the platform
        // plugin.
        qputenv("QT_QPA_PLATFORM", platform);
    }
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Renders a component of the till offscreen to a PNG."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("name"), QStringLiteral("Component to render (see --list)."));
    parser.addPositionalArgument(QStringLiteral("output"), QStringLiteral("PNG file to write."));
    const QCommandLineOption size({QStringLiteral("s"), QStringLiteral("size")}, QStringLiteral("Width x height, e.g. 1280x720."),
        QStringLiteral("WxH"), QStringLiteral("1280x720"));
    const QCommandLineOption primary(
        QStringLiteral("primary"), QStringLiteral("Brand primary colour #RRGGBB."), QStringLiteral("colour"));
    const QCommandLineOption sidebar(
        QStringLiteral("sidebar"), QStringLiteral("Brand sidebar colour #RRGGBB."), QStringLiteral("colour"));
    const QCommandLineOption list(QStringLiteral("list"), QStringLiteral("List the component names."));
    parser.addOptions({size, primary, sidebar, list});
    // Handles --help and unknown options by itself: it prints and ends the program, so the code
    // below sees valid options.
    parser.process(app);

    QTextStream out(stdout);
    QTextStream err(stderr);
    // Tested before the positional arguments are counted, so --list works without a name and an
    // output file.
    if (parser.isSet(list)) {
        for (const QString& name : galleryNames() + cardGalleryNames() + formsGalleryNames() + dialogGalleryNames()
                + listGalleryNames() + settingsGalleryNames() + reportsGalleryNames() + purchasesGalleryNames()
                + QStringList{QStringLiteral("billing"), QStringLiteral("customers"),
                    QStringLiteral("dashboard")}
                + handoverShotNames() + settingsShotNames() + devicesShotNames() + purchasesShotNames() + salesOrdersShotNames() + labelsShotNames() + salesShotNames() + wholesaleShotNames() + catalogShotNames() + returnShotNames() + loginShotNames()) {
            out << name << '\n';
        }
        return 0;
    }
    const QStringList args = parser.positionalArguments();
    if (args.size() != 2) {
        err << "usage: vantrel-screenshot <name> <output.png> [--size WxH] [--primary #RRGGBB] [--sidebar #RRGGBB]\n";
        return 2;
    }
    // The anchors refuse text around the numbers, such as "1280x720px". A number too large for an
    // int converts to 0 and is refused with the zeros.
    const auto match = QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)$")).match(parser.value(size));
    if (!match.hasMatch() || match.captured(1).toInt() <= 0 || match.captured(2).toInt() <= 0) {
        err << "The size must read like 1280x720, not \"" << parser.value(size) << "\".\n";
        return 2;
    }
    // A colour that is not given keeps the branding's default.
    PosBranding branding;
    if (parser.isSet(primary)) {
        branding.primaryColor = parser.value(primary);
    }
    if (parser.isSet(sidebar)) {
        branding.sidebarColor = parser.value(sidebar);
    }
    // From here on the first match wins. The shots return directly and run before the page below
    // is made, since they build their own window and apply the branding themselves.
    if (args.at(0) == QLatin1String("billing")) {
        return renderBillingShot(QSize(match.captured(1).toInt(), match.captured(2).toInt()), branding, args.at(1));
    }
    // Asks the shot's own name list, so a name added there is both listed by --list and accepted
    // here.
    if (wholesaleShotNames().contains(args.at(0))) {
        return renderWholesaleShot(args.at(0), QSize(match.captured(1).toInt(), match.captured(2).toInt()), branding, args.at(1));
    }
    if (salesOrdersShotNames().contains(args.at(0))) {
        return renderSalesOrdersShot(args.at(0), QSize(match.captured(1).toInt(), match.captured(2).toInt()), branding, args.at(1));
    }
    if (handoverShotNames().contains(args.at(0))) {
        return renderHandoverShot(args.at(0), QSize(match.captured(1).toInt(), match.captured(2).toInt()), branding, args.at(1));
    }
    if (settingsShotNames().contains(args.at(0))) {
        return renderSettingsShot(args.at(0), QSize(match.captured(1).toInt(), match.captured(2).toInt()), branding, args.at(1));
    }
    if (devicesShotNames().contains(args.at(0))) {
        return renderDevicesShot(args.at(0), QSize(match.captured(1).toInt(), match.captured(2).toInt()), branding, args.at(1));
    }
    if (purchasesShotNames().contains(args.at(0))) {
        return renderPurchasesShot(args.at(0), QSize(match.captured(1).toInt(), match.captured(2).toInt()), branding, args.at(1));
    }
    if (labelsShotNames().contains(args.at(0))) {
        return renderLabelsShot(args.at(0), QSize(match.captured(1).toInt(), match.captured(2).toInt()), branding, args.at(1));
    }
    if (catalogShotNames().contains(args.at(0))) {
        return renderCatalogShot(args.at(0), QSize(match.captured(1).toInt(), match.captured(2).toInt()), branding, args.at(1));
    }
    if (loginShotNames().contains(args.at(0))) {
        return renderLoginShot(args.at(0), QSize(match.captured(1).toInt(), match.captured(2).toInt()), branding, args.at(1));
    }
    if (returnShotNames().contains(args.at(0))) {
        return renderReturnShot(args.at(0), QSize(match.captured(1).toInt(), match.captured(2).toInt()), branding, args.at(1));
    }
    if (salesShotNames().contains(args.at(0))) {
        return renderSalesShot(args.at(0), QSize(match.captured(1).toInt(), match.captured(2).toInt()), branding, args.at(1));
    }
    if (args.at(0) == QLatin1String("customers")) {
        return renderCustomersShot(QSize(match.captured(1).toInt(), match.captured(2).toInt()), branding, args.at(1));
    }
    if (args.at(0) == QLatin1String("dashboard")) {
        // The dashboard uses the billing shot's demo till and differs in the route it opens.
        return renderBillingShot(
            QSize(match.captured(1).toInt(), match.captured(2).toInt()), branding, args.at(1), AppRoute::dashboard);
    }
    // Each gallery returns null for a name it does not know, so the next one is asked. A name
    // found in two galleries would come from the earlier one.
    QWidget* component = makeGalleryWidget(args.at(0));
    if (!component) {
        component = makeCardGalleryWidget(args.at(0));
    }
    if (!component) {
        component = makeFormsGalleryWidget(args.at(0));
    }
    if (!component) {
        component = makeDialogGalleryWidget(args.at(0));
    }
    if (!component) {
        component = makeListGalleryWidget(args.at(0));
    }
    if (!component) {
        component = makeSettingsGalleryWidget(args.at(0));
    }
    if (!component) {
        component = makeReportsGalleryWidget(args.at(0));
    }
    if (!component) {
        component = makePurchasesGalleryWidget(args.at(0));
    }
    if (!component) {
        err << "No component named \"" << args.at(0) << "\". Known: " << galleryNames().join(QStringLiteral(", ")) << '\n';
        return 2;
    }

    // A local declared after app, so it is destroyed first, as widgets have to be.
    QWidget page;
    page.setProperty("role", "page");
    // Lets a plain QWidget paint the background that the style sheet gives it.
    page.setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QVBoxLayout(&page);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout makes the page the component's parent, so the page deletes it.
    layout->addWidget(component);
    // Applied before the page is shown, so sizes and colours of the theme are in place when the
    // layout is worked out.
    AppTheme::build(BrandColors::from(branding)).apply(app);
    page.resize(match.captured(1).toInt(), match.captured(2).toInt());
    page.show();
    // Delivers the pending layout and show events once. There is no longer wait, so a gallery
    // piece has to look finished without timers or replies.
    QApplication::processEvents();

    if (!page.grab().save(args.at(1), "PNG")) {
        err << "Could not write " << args.at(1) << '\n';
        return 1;
    }
    // The path goes to stdout after a successful save; errors go to stderr, so a script can tell
    // them apart.
    out << args.at(1) << '\n';
    return 0;
}
