#include "devices_shot.h"

#include "core/db/app_db.h"
#include "core/db/db_provider.h"
#include "core/providers/provider_container.h"
#include "core/storage/memory_secret_backend.h"
#include "core/storage/secure_store.h"
#include "hardware/log/hardware_log_provider.h"
#include "hardware/printer/label_printer_providers.h"
#include "hardware/printer/printer_setup_notifier.h"
#include "hardware/printer/receipt_printer_providers.h"
#include "hardware/printer/system_printers_notifier.h"
#include "hardware/transport/usb_printer_ports_notifier.h"
#include "pages/settings/device_log_panel.h"
#include "pages/settings/label_printer_panel.h"
#include "pages/settings/receipt_printer_panel.h"
#include "theme/app_theme.h"
#include "utils/clock.h"
#include "widgets/controls/dropdown.h"

#include <QApplication>
#include <QCoroTimer>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace pos {

namespace {

// A print service with a receipt printer, an office printer and a PDF
// writer; its jobs fail as a stopped spooler would.
class DevicesShotGateway final : public PrintingGateway {
public:
    QCoro::Task<bool> canListPrinters() override { co_return true; }
    QCoro::Task<std::vector<PrinterDevice>> listPrinters() override
    {
        // The id tm82 is also the one that the receipt-printer-end shot saves, so the two have to
        // stay equal for the saved printer to be this entry.
        co_return std::vector<PrinterDevice>{{QStringLiteral("EPSON TM-T82 Receipt"), QStringLiteral("tm82"), false},
            {QStringLiteral("HP LaserJet M126"), QStringLiteral("hp"), true},
            {QStringLiteral("Microsoft Print to PDF"), QStringLiteral("pdf"), false}};
    }
    QCoro::Task<bool> directPrint(PrinterDevice, QByteArray, QPageLayout, QString) override
    {
        // The co_return below is never reached, but it makes this function a coroutine. The
        // exception is therefore held in the task and rethrown where the caller awaits it, not at
        // the call itself.
        throw std::runtime_error("StartDocPrinterW failed (Windows error 1801)");
        co_return false;
    }
    QCoro::Task<bool> showDialog(QByteArray, QPageLayout, QString) override { co_return false; }
};

class DevicesShotPorts final : public UsbPrinterPorts {
public:
    // The one port on offer has vid_0416, while the receipt-printer-usb shot saves a queue with
    // vid_0519. That difference is what makes the saved printer count as unplugged.
    std::vector<UsbPrinterPort> list() const override
    {
        return {UsbPrinterPort{QStringLiteral("/dev/usb/lp0#vid_0416&pid_5011"), QStringLiteral("POS-80, VID_0416 PID_5011")}};
    }
    void write(const UsbPrinterPort&, const QByteArray&) const override { }
    QString listingName() const override { return QStringLiteral("demo"); }
};

// A label printer that takes every byte.
class DevicesShotTransport final : public RawTransport {
public:
    QCoro::Task<void> send(QByteArray) override { co_return; }
    QCoro::Task<bool> reachable() override { co_return true; }
};

// Matches by prefix, so label-printer and its -system, -language and -custom variants get the
// label setup and the label panel. A new label shot needs the same prefix.
bool isLabelShot(const QString& name) { return name.startsWith(QLatin1String("label-printer")); }

// Suspends the calling coroutine for ms milliseconds while the event loop goes on running, so
// layouts, dialogs and other tasks can proceed.
QCoro::Task<void> devicesShotPause(int ms)
{
    QTimer settle;
    settle.start(std::chrono::milliseconds(ms));
    co_await qCoro(settle).waitForTimeout();
}

// Prepares the till, shows the panel, plays the steps for the named shot and grabs the result. A
// name that matches no case still gets a picture: the receipt printer panel with a default setup
// saved.
QCoro::Task<int> renderDevices(QString name, QSize size, PosBranding branding, QString output)
{
    QTextStream err(stderr);
    // Holds the database files and removes them when it is destroyed. It is declared before the
    // container so that it outlives it.
    const QTemporaryDir dir;
    const Clock& clock = SystemClock::instance();
    auto store = std::make_shared<SecureStore>(std::make_shared<MemorySecretBackend>(), clock);
    int code = 0;
    // Stands outside the try block so that it can be disposed after a failure as well.
    ProviderContainer container;
    try {
        std::shared_ptr<AppDb> db(AppDb::encrypted(store, dir.path()));
        container.overrideWith(dbProvider, db);
        auto gateway = std::make_shared<DevicesShotGateway>();
        container.overrideWith<PrintingGateway>(printingGatewayProvider, gateway);
        auto ports = std::make_shared<UsbPrinterPortsNotifier>(std::make_shared<DevicesShotPorts>());
        ports->reload();
        container.overrideWith(usbPrinterPortsProvider, ports);
        auto log = container.read(hardwareLogProvider);

        ReceiptPrinterSetup setup;
        if (name == QLatin1String("receipt-printer-usb")) {
            setup.connection = ReceiptConnection::queue;
            setup.queue = QStringLiteral("\\\\?\\usb#vid_0519&pid_2013#7&1b2c");
            setup.printerName = QStringLiteral("TVS RP 3160 Gold");
            setup.openDrawer = true;
        } else if (name == QLatin1String("receipt-printer-end")) {
            setup.printerId = QStringLiteral("tm82");
            setup.printerName = QStringLiteral("EPSON TM-T82 Receipt");
        }
        // The factory ignores the setup it is passed, so the host saved below is never contacted
        // through this transport.
        container.overrideWith(rawTransportFactoryProvider,
            std::make_shared<RawTransportFactory>([](LabelPrinterSetup) { return std::make_shared<DevicesShotTransport>(); }));
        if (isLabelShot(name)) {
            LabelPrinterSetup label;
            // The system variant saves an untouched LabelPrinterSetup; the other label shots are
            // given a network host and a sideways shift of -2.5 mm.
            if (name != QLatin1String("label-printer-system")) {
                label.connection = LabelConnection::network;
                label.host = QStringLiteral("192.168.1.50");
                label.shiftXMm = -2.5;
            }
            if (name == QLatin1String("label-printer-custom")) {
                // Only the size changes here, to 60 by 40; the network host and the shift set
                // above stay in place.
                label.labelSize = label.labelSize.copyWith(60, 40);
            }
            QCoro::Task<void> saving = container.read(labelPrinterSetupProvider)->save(label);
            co_await std::move(saving);
        } else if (name != QLatin1String("receipt-printer")) {
            // The device-log shot comes through here too and saves a default setup. Plain
            // receipt-printer is left out, so its panel opens with nothing saved by this function.
            QCoro::Task<void> saving = container.read(receiptPrinterSetupProvider)->save(setup);
            co_await std::move(saving);
        }
        if (name == QLatin1String("device-log")) {
            // Uses the same setup that was saved above, so the logged text agrees with the stored
            // printer.
            log->record(HardwareDevice::receiptPrinter, QStringLiteral("save_setup"), HardwareOutcome::ok,
                QStringLiteral("Receipt printer saved: ") + setup.describe() + QLatin1Char('.'),
                QStringLiteral("Setup: ") + setup.technical());
            log->record(HardwareDevice::scanner, QStringLiteral("list"), HardwareOutcome::failed,
                QStringLiteral("Could not list the scanners plugged into this computer. Scanning still works."),
                QStringLiteral("Asking Windows (PowerShell) for keyboards: powershell was not found\nexit code 127"));
            log->record(HardwareDevice::receiptPrinter, QStringLiteral("test_bill"), HardwareOutcome::cancelled,
                QStringLiteral("Printing the test bill was cancelled in the print dialog."));
            log->record(HardwareDevice::labelPrinter, QStringLiteral("test_label"), HardwareOutcome::ok,
                QStringLiteral("Sent 1 label to GODEX G500 (TSPL, USB)."), QStringLiteral("Setup: connection queue"));
        }

        AppTheme::build(BrandColors::from(branding)).apply(*qApp);
        QScrollArea window;
        window.setProperty("role", "page");
        window.setAttribute(Qt::WA_StyledBackground);
        // Lets the page grow to the height of the window. Without it the stretch factors given to
        // the column below would have no spare height to share out.
        window.setWidgetResizable(true);
        window.setFrameShape(QFrame::NoFrame);
        auto* page = new QWidget;
        page->setProperty("role", "page");
        page->setAttribute(Qt::WA_StyledBackground);
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(24, 24, 24, 24);
        QWidget* panel = nullptr;
        if (name == QLatin1String("device-log")) {
            panel = new DeviceLogPanel(container);
        } else if (isLabelShot(name)) {
            // Like the other panels it is created without a parent; the column then places it
            // under page, and the scroll area takes ownership of page, so destroying window frees
            // them all.
            panel = new LabelPrinterPanel(container);
        } else {
            panel = new ReceiptPrinterPanel(container);
        }
        // A card that scrolls its own fields fills the height, as in its
        // section; the log stands at its own height.
        const bool fills = name != QLatin1String("device-log") && !isLabelShot(name);
        column->addWidget(panel, fills ? 1 : 0);
        if (!fills) {
            column->addStretch(1);
        }
        window.setWidget(page);
        window.resize(size);
        window.show();
        co_await devicesShotPause(300);

        if (name == QLatin1String("receipt-printer")) {
            // Network chosen, the address being typed.
            if (auto* row = panel->findChild<QWidget*>(QStringLiteral("receiptConnection"))) {
                if (auto* box = row->findChild<Dropdown*>(QStringLiteral("dropdownSettingBox"))) {
                    // The menu is asked for after it has been opened, and each lookup on the way
                    // is checked, so a missing widget skips the step and the picture is still
                    // taken.
                    box->openMenu();
                    if (QMenu* menu = box->menu()) {
                        // Indexes count from 0, so this picks the third entry. Reordering the
                        // connection choices would change what the shot shows.
                        menu->actions().at(2)->trigger();
                        menu->close();
                    }
                }
            }
            // Gives the panel time to react to the new connection before the host field is looked
            // up.
            co_await devicesShotPause(100);
            if (auto* host = panel->findChild<QWidget*>(QStringLiteral("receipt-host"))) {
                if (auto* edit = host->findChild<QLineEdit*>()) {
                    edit->insert(QStringLiteral("192.168.1.6"));
                }
            }
        }
        if (name == QLatin1String("receipt-printer-end")) {
            if (auto* test = panel->findChild<QPushButton*>(QStringLiteral("receiptTestBill"))) {
                test->click();
            }
            co_await devicesShotPause(300);
            if (auto* fields = panel->findChild<QScrollArea*>(QStringLiteral("receiptPrinterScroll"))) {
                // The maximum is read only after the pause, so it takes in any height that the
                // test's outcome added to the card.
                fields->verticalScrollBar()->setValue(fields->verticalScrollBar()->maximum());
            }
        }
        if (name == QLatin1String("label-printer-system")) {
            if (auto* help = panel->findChild<QToolButton*>(QStringLiteral("labelBlankHelpToggle"))) {
                help->click();
            }
        }
        if (name == QLatin1String("label-printer-language")) {
            if (auto* find = panel->findChild<QPushButton*>(QStringLiteral("labelFindLanguage"))) {
                find->click();
            }
            // The click opens the first dialog from the event loop's side of things, so it is
            // looked up only after a pause; the same holds for the answer dialog that follows its
            // primary button.
            co_await devicesShotPause(300);
            if (auto* start = panel->findChild<QDialog*>(QStringLiteral("labelLanguageStart"))) {
                if (auto* primary = start->findChild<QPushButton*>(QStringLiteral("appDialogPrimary"))) {
                    primary->click();
                }
            }
            co_await devicesShotPause(400);
            // When the answer dialog is there, it alone is grabbed and the function returns here.
            // When it is not, control falls through to the grab of the whole window below.
            if (auto* answer = panel->findChild<QDialog*>(QStringLiteral("labelLanguageAnswer"))) {
                if (!answer->grab().save(output, "PNG")) {
                    code = 1;
                } else {
                    QTextStream(stdout) << output << '\n';
                }
                container.dispose();
                co_return code;
            }
        }
        if (name == QLatin1String("device-log")) {
            co_await devicesShotPause(300);
            const auto rows = panel->findChildren<QWidget*>(QStringLiteral("deviceLogRow"));
            // Opening index 2 needs at least three rows; with fewer, the log is drawn with all its
            // rows closed.
            if (rows.size() > 2) {
                QMouseEvent press(
                    QEvent::MouseButtonRelease, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
                // sendEvent delivers at once and does not take ownership, which is why the event
                // can live on the stack. Only the release is sent, with no press before it.
                QApplication::sendEvent(rows[2], &press);
            }
        }
        co_await devicesShotPause(200);
        if (!window.grab().save(output, "PNG")) {
            err << "Could not write " << output << '\n';
            code = 1;
        } else {
            QTextStream(stdout) << output << '\n';
        }
    } catch (const std::exception& e) {
        err << "The demo till could not be set up: " << e.what() << '\n';
        code = 1;
    }
    // Reached after success and after a caught exception alike. The window was local to the try
    // block, so the panel built on the container is already gone.
    container.dispose();
    co_return code;
}

} // namespace

// These strings are compared literally in renderDevices, so a renamed shot has to be changed in
// both places.
QStringList devicesShotNames()
{
    return {QStringLiteral("receipt-printer"), QStringLiteral("receipt-printer-end"), QStringLiteral("receipt-printer-usb"),
        QStringLiteral("device-log"), QStringLiteral("label-printer"), QStringLiteral("label-printer-system"),
        QStringLiteral("label-printer-language"), QStringLiteral("label-printer-custom")};
}

// Blocks in the event loop until the rendering calls quit(). If the loop ends earlier, done is
// still false and the result is 1.
int renderDevicesShot(const QString& name, QSize size, const PosBranding& branding, const QString& output)
{
    int code = 1;
    bool done = false;
    const auto run = [&]() -> QCoro::Task<void> {
        QCoro::Task<int> rendering = renderDevices(name, size, branding, output);
        code = co_await rendering;
        done = true;
        QCoreApplication::quit();
    };
    // Declared outside the timer's callback so that the task is still held after the callback
    // returns, while the rendering is suspended.
    QCoro::Task<void> task;
    QTimer::singleShot(0, qApp, [&] { task = run(); });
    QApplication::exec();
    return done ? code : 1;
}

} // namespace pos
