// Drives the till program itself (host/vantrel with data/app.so) as a
// cashier would, from inside its process: preloaded (LD_PRELOAD), it starts
// with the program's QApplication and works only through the widgets, found
// by object name, with key and mouse events. It pairs with the demo code,
// signs Asha in, goes to billing and waits until the cart search finds the
// last item of the catalog (so the first sync is stored and the page holds
// it), clears the search, lets the page settle and prints the process's
// resident size. Then it closes the window, which ends the program.
//
// Environment: VANTREL_DRIVE_LAST_SKU, the code to search for (required);
// VANTREL_DRIVE_DETAIL=1 adds where the memory lies.

#include "memory_report.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

QWidget* shown(const QString& name)
{
    for (QWidget* w : QApplication::allWidgets()) {
        if (w->objectName() == name && w->isVisible()) {
            return w;
        }
    }
    return nullptr;
}

void click(QWidget* w)
{
    const QPointF at = QRectF(w->rect()).center();
    const QPointF global = w->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &release);
}

void key(QWidget* w, int code, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &release);
}

void type(QWidget* w, const QString& text)
{
    for (const QChar c : text) {
        key(w, Qt::Key_unknown, QString(c));
    }
}

QPushButton* cashierChip(const QString& name)
{
    for (QWidget* w : QApplication::allWidgets()) {
        auto* chip = qobject_cast<QPushButton*>(w);
        if (!chip || !chip->isVisible() || !chip->objectName().startsWith(QStringLiteral("cashierChip_"))) {
            continue;
        }
        for (QLabel* label : chip->findChildren<QLabel*>()) {
            if (label->text() == name) {
                return chip;
            }
        }
    }
    return nullptr;
}

bool searchFound()
{
    for (QWidget* w : QApplication::allWidgets()) {
        if (w->objectName() == QStringLiteral("cartResult") && w->isVisible()) {
            return true;
        }
    }
    return false;
}

// One step of the cashier's way: done when `act` returns true; polled.
struct Step {
    const char* what;
    std::function<bool()> act;
};

class Driver : public QObject {
    Q_OBJECT

public:
    Driver()
    {
        const QString sku = qEnvironmentVariable("VANTREL_DRIVE_LAST_SKU");
        m_steps = {
            {"pairing screen", [] {
                 QWidget* code = shown(QStringLiteral("pairingCode"));
                 if (!code) {
                     return false;
                 }
                 code->setFocus();
                 type(code, QStringLiteral("DEMO-1234"));
                 key(code, Qt::Key_Return);
                 return true;
             }},
            {"cashier chip", [] {
                 QPushButton* chip = cashierChip(QStringLiteral("Asha Rao"));
                 if (!chip) {
                     return false;
                 }
                 click(chip);
                 return true;
             }},
            {"PIN keypad", [] {
                 if (!shown(QStringLiteral("pinKey1"))) {
                     return false;
                 }
                 for (const QChar d : QStringLiteral("123456")) {
                     click(shown(QStringLiteral("pinKey") + d));
                 }
                 click(shown(QStringLiteral("pinKeySubmit")));
                 return true;
             }},
            {"the main shell", [] {
                 if (!shown(QStringLiteral("mainShell"))) {
                     return false;
                 }
                 // At the window's width the sidebar is a drawer, opened
                 // from the top bar's menu button.
                 if (!shown(QStringLiteral("navItem_billing"))) {
                     if (QWidget* menu = shown(QStringLiteral("topBarMenu"))) {
                         click(menu);
                     }
                 }
                 return true;
             }},
            {"billing in the sidebar", [] {
                 QWidget* item = shown(QStringLiteral("navItem_billing"));
                 if (!item) {
                     return false;
                 }
                 click(item);
                 return true;
             }},
            {"cart search", [this, sku] {
                 auto* field = qobject_cast<QLineEdit*>(shown(QStringLiteral("cartSearch")));
                 if (!field) {
                     return false;
                 }
                 m_field = field;
                 field->setFocus();
                 type(field, sku);
                 return true;
             }},
            {"the last item found", [this] {
                 if (!searchFound()) {
                     return false;
                 }
                 m_foundMs = m_clock.elapsed();
                 m_field->selectAll();
                 key(m_field, Qt::Key_Backspace);
                 return true;
             }},
            {"the page settled", [this] { return m_clock.elapsed() - m_foundMs >= 3000; }},
        };
        m_clock.start();
        m_timer.setInterval(50);
        connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start();
    }

private:
    void poll()
    {
        if (m_clock.elapsed() > kLimitMs) {
            std::printf("the till never reached: %s\n", m_steps[m_next].what);
            if (m_detail) {
                for (QWidget* w : QApplication::allWidgets()) {
                    auto* label = qobject_cast<QLabel*>(w);
                    if (w->isVisible() && (label || !w->objectName().isEmpty())) {
                        std::printf("  shown: %s %s\n", qPrintable(w->objectName()), label ? qPrintable(label->text()) : "");
                    }
                }
            }
            std::fflush(stdout);
            m_timer.stop();
            QCoreApplication::exit(1);
            return;
        }
        if (!m_steps[m_next].act()) {
            return;
        }
        if (++m_next < m_steps.size()) {
            return;
        }
        m_timer.stop();
        std::printf("till-rss %.1f\ntill-hwm %.1f\ntill-found-ms %lld\n", pos::bench::statusMiB("VmRSS"), pos::bench::statusMiB("VmHWM"),
            qlonglong(m_foundMs));
        if (m_detail) {
            pos::bench::printMemoryReport("  ");
        }
        std::fflush(stdout);
        if (QWidget* window = shown(QStringLiteral("engineWindow"))) {
            window->close();
        } else {
            QCoreApplication::exit(1);
        }
    }

    // Generous: a first sync of 100,000 items on a loaded machine.
    static constexpr qint64 kLimitMs = 600000;
    const bool m_detail = qEnvironmentVariableIntValue("VANTREL_DRIVE_DETAIL") != 0;
    std::vector<Step> m_steps;
    std::size_t m_next = 0;
    QTimer m_timer;
    QElapsedTimer m_clock;
    QLineEdit* m_field = nullptr;
    qint64 m_foundMs = 0;
};

void startDriver()
{
    // Once the program's loop runs: its window is made by then.
    QTimer::singleShot(0, [] { new Driver(); });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startDriver)

#include "till_driver.moc"
