/*
 * Runs device discovery against a scripted print service and a scripted scanner finder, so no real
 * printer or scanner is asked. Two tests build the service by hand and await one discovery. The
 * third reaches it through the provider container, where the fakes, an encrypted database and the
 * log must be put in before the first read, and then counts the rows a failed scanner listing
 * leaves. Found devices are flattened to one text line each, so order, names, kinds and details
 * are compared in one go.
 */
#include "core/db/app_db.h"
#include "core/db/db_provider.h"
#include "core/storage/memory_secret_backend.h"
#include "hardware/discovery/device_providers.h"
#include "hardware/discovery/hardware_device_service.h"
#include "hardware/log/hardware_log_provider.h"
#include "hardware/printer/system_printers_notifier.h"

#include <QTemporaryDir>
#include <QTest>

#include "support/await.h"
#include "support/fake_clock.h"
#include "support/logged_rows.h"
#include "support/test_main.h"

using namespace pos;
using pos::test::await;

namespace {

// A print service that lists the given queues.
class QueuesGateway final : public PrintingGateway {
public:
    std::vector<PrinterDevice> queues;
    bool canList = true;

    QCoro::Task<bool> canListPrinters() override { co_return canList; }
    QCoro::Task<std::vector<PrinterDevice>> listPrinters() override
    {
        std::vector<PrinterDevice> listed = queues; // co_return would move the member out
        co_return listed;
    }
    // The tests look at the listing alone, so both print calls just answer false.
    QCoro::Task<bool> directPrint(PrinterDevice, QByteArray, QPageLayout, QString) override { co_return false; }
    QCoro::Task<bool> showDialog(QByteArray, QPageLayout, QString) override { co_return false; }
};

class ScriptedFinder final : public ScannerFinder {
public:
    ScannerStatus answer;
    QCoro::Task<ScannerStatus> status() override
    {
        // Copied to a local before co_return, as in listPrinters, so the scripted answer is still
        // whole when a refresh asks a second time.
        ScannerStatus given = answer;
        co_return given;
    }
};

// The id is the name behind "id-", so a test can tell an id carried over from the queue from a
// display name: "TSC TE244" gets "id-TSC TE244".
PrinterDevice queue(const char* name)
{
    return PrinterDevice{QString::fromUtf8(name), QStringLiteral("id-") + QString::fromUtf8(name), false};
}

// Joins name, kind label and detail with " | " and adds " | keyboard" only for devices flagged as
// keyboards. The id is left out, so a test that cares about it compares it on its own.
QStringList shown(const std::vector<DeviceInfo>& devices)
{
    QStringList out;
    for (const DeviceInfo& d : devices) {
        out << d.name + QStringLiteral(" | ") + label(d.kind) + QStringLiteral(" | ") + d.detail
                + (d.keyboard ? QStringLiteral(" | keyboard") : QString());
    }
    return out;
}

} // namespace

class DeviceDiscoveryTest : public QObject {
    Q_OBJECT

private slots:
    // Label printers first, file printers left out, real scanners before
    // other keyboards.
    void ordersAndNamesTheDevices()
    {
        auto gateway = std::make_shared<QueuesGateway>();
        // Six queues go in mixed and four come out: both label printers move ahead of the receipt
        // printer, the plain printer comes last of the printers, and the PDF and fax queues are
        // dropped.
        gateway->queues = {queue("EPSON TM-T82"), queue("Office Laser"), queue("Microsoft Print to PDF"), queue("TSC TE244"),
            queue("Thermal label printer"), queue("Fax")};
        auto finder = std::make_shared<ScriptedFinder>();
        // The keyboard is given first and must come out second, so the sorting shows. The entry
        // whose last value is false comes back flagged as a keyboard, with "(keyboard)" added to
        // its name.
        finder->answer = ScannerStatus::listed(
            {ScannerDevice{QStringLiteral("win:046d:c31c"), QStringLiteral("USB Keyboard"), QStringLiteral("USB"), false},
                ScannerDevice{
                    QStringLiteral("win:0c2e:0b61"), QStringLiteral("Honeywell Scanner"), QStringLiteral("Bluetooth"), true}});
        // Declared before the service because the callback holds a reference to it. A successful
        // listing must not call the callback, so the count is still 0 at the end.
        int failures = 0;
        HardwareDeviceService service(finder, std::make_shared<SystemLabelPrinter>(gateway, QString(), QString()),
            [&failures](const QString&) { ++failures; });

        const std::vector<DeviceInfo> found = await(service.discover());
        QCOMPARE(shown(found),
            (QStringList{QStringLiteral("TSC TE244 | %1 | Added to this computer").arg(label(DeviceKind::labelPrinter)),
                // Both words: a label printer.
                QStringLiteral("Thermal label printer | %1 | Added to this computer").arg(label(DeviceKind::labelPrinter)),
                QStringLiteral("EPSON TM-T82 | %1 | Added to this computer").arg(label(DeviceKind::receiptPrinter)),
                QStringLiteral("Office Laser | %1 | Added to this computer").arg(label(DeviceKind::printer)),
                QStringLiteral("Honeywell Scanner | %1 | Bluetooth").arg(label(DeviceKind::barcodeScanner)),
                QStringLiteral("USB Keyboard (keyboard) | %1 | USB | keyboard").arg(label(DeviceKind::barcodeScanner))}));
        // The compared lines hold no ids, so the first and last device are checked here: a printer
        // id and a scanner id both come through unchanged.
        QCOMPARE(found.front().id, QStringLiteral("id-TSC TE244"));
        QCOMPARE(found.back().id, QStringLiteral("win:046d:c31c"));
        QCOMPARE(failures, 0);
    }

    void aPdfOnlyComputerHasNoPrinter()
    {
        auto gateway = std::make_shared<QueuesGateway>();
        gateway->queues = {queue("Microsoft Print to PDF")};
        auto finder = std::make_shared<ScriptedFinder>();
        // An empty listing is a successful answer with no scanners in it, unlike failed(), so
        // there is nothing to report and no callback is needed.
        finder->answer = ScannerStatus::listed({});
        HardwareDeviceService service(finder, std::make_shared<SystemLabelPrinter>(gateway, QString(), QString()), {});
        QVERIFY(await(service.discover()).empty());
    }

    // A failed scanner listing keeps the printers and leaves one failed
    // "list" row per discovery.
    void aFailedScannerListingIsLoggedEachTime()
    {
        // Declared ahead of the database and the log, so it is destroyed after them and the
        // directory is removed only once they have let go of its files.
        QTemporaryDir dir;
        test::FakeClock clock;
        clock.set(QDateTime(QDate(2026, 3, 2), QTime(9, 5)));
        std::shared_ptr<AppDb> db
            = AppDb::encrypted(std::make_shared<SecureStore>(std::make_shared<MemorySecretBackend>()), dir.path(), clock);
        auto log = std::make_shared<HardwareLog>([db] { return db; }, clock);
        auto gateway = std::make_shared<QueuesGateway>();
        gateway->queues = {queue("POS-80")};
        auto finder = std::make_shared<ScriptedFinder>();
        finder->answer = ScannerStatus::failed(QStringLiteral("Asking Windows (PowerShell) for keyboards: not found"));
        {
            // The container has its own scope, so it is disposed and destroyed while the database,
            // the log and the clock still exist.
            ProviderContainer c;
            c.overrideWith(dbProvider, db);
            c.overrideWith(hardwareLogProvider, log);
            c.overrideWith<PrintingGateway>(printingGatewayProvider, gateway);
            c.overrideWith<ScannerFinder>(scannerFinderProvider, finder);

            // Runs the event loop until the notifier has a value. On a timeout it returns an empty
            // list, which fails the comparison at the call instead of reading an empty optional.
            const auto devices = [&c]() -> std::vector<DeviceInfo> {
                auto notifier = c.read(devicesProvider);
                if (!QTest::qWaitFor([&] { return notifier->state().value.has_value(); }, pos::test::kWaitMs)) {
                    return {};
                }
                return *notifier->state().value;
            };
            QCOMPARE(shown(devices()),
                QStringList{QStringLiteral("POS-80 | %1 | Added to this computer").arg(label(DeviceKind::receiptPrinter))});
            auto rows = test::loggedRows(*log, *db);
            // QCOMPARE leaves the test on a mismatch, so this check also guards the rows[0] reads
            // below.
            QCOMPARE(rows.size(), size_t(1));
            QCOMPARE(rows[0].device, QStringLiteral("scanner"));
            QCOMPARE(rows[0].action, QStringLiteral("list"));
            QCOMPARE(rows[0].outcome, QStringLiteral("failed"));
            QCOMPARE(
                rows[0].message, QStringLiteral("Could not list the scanners plugged into this computer. Scanning still works."));
            // The text given to failed() ends up here unchanged, while the message holds the plain
            // sentence for the user.
            QCOMPARE(
                rows[0].detail, std::optional<QString>(QStringLiteral("Asking Windows (PowerShell) for keyboards: not found")));

            // Kept while nobody refreshes; a refresh lists and logs again.
            QCOMPARE(devices().size(), size_t(1));
            QCOMPARE(test::loggedRows(*log, *db).size(), size_t(1));
            // Dropping the kept result makes the next read discover again: the printer list still
            // has one entry, while the failed rows go from one to two.
            c.invalidate(devicesProvider);
            QCOMPARE(devices().size(), size_t(1));
            QCOMPARE(test::loggedRows(*log, *db).size(), size_t(2));
            c.dispose();
        }
    }
};

POS_TEST_GUILESS_MAIN(DeviceDiscoveryTest)
#include "device_discovery_test.moc"
