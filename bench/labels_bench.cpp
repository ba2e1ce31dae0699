// The barcode labels page over a catalog of 100,000 items, in a 1280x720
// window, offscreen, with a label list of 20 lines (five of them from a
// label request). Two figures, each one keystroke from the key to the
// list card redrawn:
//  - a key in the search box: the hits of the page's prepared search
//    texts, the hit rows made again and painted; queries are typed a key
//    at a time and taken back with Backspace;
//  - a digit in a line's copies field: the label list's change, the page's
//    lines and the requests panel brought up to date, and painted.
//
//   labels_bench [--items N] [--rounds N]

#include "bench_catalog.h"
#include "bench_db.h"
#include "bench_support.h"
#include "core/db/db_provider.h"
#include "core/storage/secure_store_provider.h"
#include "features/auth/session_controller_provider.h"
#include "features/catalog/catalog_providers.h"
#include "features/labels/label_cart_notifier.h"
#include "hardware/printer/system_printers_notifier.h"
#include "models/transfer/cashier_sync.h"
#include "pages/labels/barcode_labels_page.h"
#include "pages/labels/copies_field.h"
#include "theme/app_theme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace pos;

namespace {

// No print service: the page's printer line has nothing to look up.
class QuietGateway final : public PrintingGateway {
public:
    QCoro::Task<bool> canListPrinters() override { co_return false; }
    QCoro::Task<std::vector<PrinterDevice>> listPrinters() override { co_return std::vector<PrinterDevice>{}; }
    QCoro::Task<bool> directPrint(PrinterDevice, QByteArray, QPageLayout, QString) override { co_return false; }
    QCoro::Task<bool> showDialog(QByteArray, QPageLayout, QString) override { co_return false; }
};

void labelsReport(const char* what, const std::vector<double>& ms)
{
    const bench::Spread s = bench::spread(ms);
    std::printf("%-44s median %7.2f ms   p99 %7.2f ms   max %7.2f ms   (%zu keys)\n", what, s.median, s.p99, s.max, ms.size());
}

} // namespace

int main(int argc, char** argv)
{
    bench::offscreenUnlessSet();
    // The requests panel asks the backend: nothing answers here.
    qputenv("VANTREL_API_BASE", "http://127.0.0.1:9/api/v1");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int n = bench::intArg(args, QStringLiteral("--items"), 100000);
    const int rounds = bench::intArg(args, QStringLiteral("--rounds"), 3);
    AppTheme::build(BrandColors::defaults()).apply(app);

    QTemporaryDir dir;
    std::shared_ptr<SecureStore> store = bench::benchSecureStore();
    std::shared_ptr<AppDb> db(bench::openBenchDb(dir.path(), store));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    bench::waitVoid(db->replaceCatalog(bench::makeCatalog(n), 1));
    bench::waitVoid(db->applyStock(bench::makeStock(n, now), true, now));
    // A cashier who may print labels; PIN 123456, hashed at 1000 rounds.
    ServerCashier cashier;
    cashier.id = QStringLiteral("u1");
    cashier.name = QStringLiteral("Asha");
    cashier.roles = {QStringLiteral("cashier")};
    cashier.permissions = {QStringLiteral("barcodes:print")};
    cashier.pin = PinVerifier{QStringLiteral("pbkdf2_sha256"), 1000, QStringLiteral("a1b2c3d4e5f60718"),
        QStringLiteral("c2a9b9b001274dd56ab92e66ca15a7e890551f19754cdf1cfe77b103cb5f5653")};
    cashier.pinVersion = 1;
    cashier.updatedAt = now;
    bench::waitVoid(db->replaceCashiers({cashier}));

    ProviderContainer container;
    container.overrideWith(secureStoreProvider, store);
    container.overrideWith(dbProvider, db);
    container.overrideWith<PrintingGateway>(printingGatewayProvider, std::make_shared<QuietGateway>());
    bench::wait(container.read(sessionControllerProvider)->login(cashier.id, QStringLiteral("123456")));
    const std::shared_ptr<LabelCartNotifier> cart = container.read(labelCartProvider);
    for (int i = 0; i < 15; ++i) {
        cart->add(bench::variantId((i * 6151) % n));
    }
    QList<QPair<QString, int>> wanted;
    for (int i = 0; i < 5; ++i) {
        wanted.append({bench::variantId((i * 7919 + 11) % n), 3});
    }
    cart->addRequest(QStringLiteral("lr_bench"), wanted);
    std::printf("labels page over %d items, %lld lines in the list, %d rounds\n", n, qint64(cart->state().size()), rounds);

    {
        QElapsedTimer opening;
        opening.start();
        BarcodeLabelsPage page(container);
        page.resize(1280, 720);
        page.show();
        auto catalog = container.read(catalogProvider);
        while (!catalog->state().hasValue()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        QCoreApplication::processEvents();
        std::printf("%-44s %7.1f ms\n", "labels page: opened with the catalog", double(opening.nsecsElapsed()) / 1e6);
        QWidget* painted = page.findChild<QWidget*>(QStringLiteral("labelListCard"));
        auto* search = page.findChild<QLineEdit*>(QStringLiteral("labelSearch"));
        if (!painted || !search) {
            std::printf("the labels page did not open its list\n");
            return 1;
        }

        const QStringList queries{
            QStringLiteral("item 4"), QStringLiteral("sku-99"), QStringLiteral("89000001"), QStringLiteral("alt-5")};
        std::vector<double> typing;
        QElapsedTimer timer;
        search->setFocus();
        for (int r = 0; r < rounds; ++r) {
            for (const QString& q : queries) {
                for (const QChar c : q) {
                    timer.start();
                    bench::pressKey(search, 0, QString(c));
                    painted->repaint();
                    typing.push_back(double(timer.nsecsElapsed()) / 1e6);
                }
                for (qsizetype i = 0; i < q.size(); ++i) {
                    timer.start();
                    bench::pressKey(search, Qt::Key_Backspace, {});
                    painted->repaint();
                    typing.push_back(double(timer.nsecsElapsed()) / 1e6);
                }
            }
        }
        labelsReport("search: key to hits redrawn", typing);

        // Copies typed into lines of both kinds, a digit at a time.
        std::vector<double> copies;
        const QList<LabelCartLine> lines = cart->state();
        for (int r = 0; r < rounds; ++r) {
            for (qsizetype l = 0; l < lines.size(); l += 4) {
                auto* field = page.findChild<CopiesField*>(QStringLiteral("copies-") + lines[l].key());
                if (!field) {
                    continue;
                }
                field->setFocus();
                field->selectAll();
                for (const QChar c : QStringLiteral("123")) {
                    timer.start();
                    bench::pressKey(field, Qt::Key_0 + c.digitValue(), QString(c));
                    painted->repaint();
                    copies.push_back(double(timer.nsecsElapsed()) / 1e6);
                }
            }
        }
        labelsReport("copies: digit to list redrawn", copies);
        std::printf("%-44s %lld lines\n", "label list after the run", qint64(cart->state().size()));
    }
    container.dispose();
    return 0;
}
