/*
 * Runs print and drawer attempts as coroutines and publishes their progress and outcome through
 * the notifier's state. The public methods hand over to static coroutines that hold a QPointer
 * instead of a bare this, so they can check after a wait whether the flow still exists. The
 * after-sale path waits for the stored setup and then joins the printing or the kicking path. Both
 * turn the two printer exceptions into a message in the state before they emit attemptDone.
 */
#include "widgets/dialogs/receipt_print_flow.h"

#include "core/providers/clock_provider.h"
#include "core/providers/provider_container.h"
#include "hardware/printer/no_printer_exception.h"
#include "hardware/printer/print_failed_exception.h"
#include "hardware/printer/receipt_printer_providers.h"
#include "hardware/printer/printer_setup_notifier.h"
#include "utils/clock.h"
#include "widgets/dialogs/receipt_print_rules.h"

#include <QCoroSignal>
#include <QPointer>

namespace pos {

namespace {

// The shared_ptr is taken by value so the coroutine keeps the notifier alive while it waits.
QCoro::Task<ReceiptPrinterSetup> loadedSetup(std::shared_ptr<ReceiptPrinterSetupNotifier> setup)
{
    // A change may still carry no value, so the state is checked again after each signal. A setup
    // already loaded returns without waiting.
    while (!setup->state().hasValue()) {
        co_await qCoro(setup.get(), &Notifier::changed);
    }
    const ReceiptPrinterSetup value = *setup->state().value;
    co_return value;
}

} // namespace

ReceiptPrintFlow::ReceiptPrintFlow(ProviderContainer& container, bool reprint, QObject* parent) :
    StateNotifier<ReceiptPrintState>({}, parent), m_container(container), m_reprint(reprint)
{
}

QCoro::Task<void> ReceiptPrintFlow::print(ReceiptDoc doc, bool openDrawer) { return printing(this, std::move(doc), openDrawer); }

QCoro::Task<void> ReceiptPrintFlow::openDrawer() { return kicking(this); }

QCoro::Task<void> ReceiptPrintFlow::afterSale(ReceiptDoc doc) { return starting(this, std::move(doc)); }

QCoro::Task<void> ReceiptPrintFlow::starting(QPointer<ReceiptPrintFlow> self, ReceiptDoc doc)
{
    if (!self || self->m_reprint) {
        co_return;
    }
    QCoro::Task<ReceiptPrinterSetup> loading = loadedSetup(self->m_container.read(receiptPrinterSetupProvider));
    const ReceiptPrinterSetup setup = co_await std::move(loading);
    // The flow may have been destroyed during the wait; the QPointer is then null and no member
    // may be touched.
    if (!self) {
        co_return;
    }
    const ReceiptStartPlan plan = receiptStartPlan(setup, doc.cashMinor(), self->m_reprint);
    // With print set, the drawer request travels with the bill, so the drawer is not kicked a
    // second time. An empty plan starts no attempt and emits nothing.
    if (plan.print) {
        QCoro::Task<void> printed = printing(self, std::move(doc), plan.openDrawer);
        co_await std::move(printed);
    } else if (plan.openDrawer) {
        QCoro::Task<void> kicked = kicking(self);
        co_await std::move(kicked);
    }
}

QCoro::Task<void> ReceiptPrintFlow::kicking(QPointer<ReceiptPrintFlow> self)
{
    if (!self) {
        co_return;
    }
    // The local shared_ptr keeps the printer alive even if the flow goes while the drawer is
    // opening.
    const std::shared_ptr<ReceiptPrinter> printer = self->m_container.read(receiptPrinterProvider)->printer();
    std::optional<UserFacingException> failure;
    try {
        QCoro::Task<void> opening = printer->openDrawer();
        co_await std::move(opening);
    } catch (const NoPrinterException& e) {
        failure = e;
    } catch (const PrintFailedException& e) {
        failure = e;
    }
    if (!self) {
        co_return;
    }
    if (failure) {
        self->show(failure->message(), failure->detail(), false);
    }
    emit self->attemptDone();
}

QCoro::Task<void> ReceiptPrintFlow::printing(QPointer<ReceiptPrintFlow> self, ReceiptDoc doc, bool openDrawer)
{
    // No co_await lies between this check and setting busy, so a second press on the same thread
    // cannot slip in between.
    if (!self || self->state().busy) {
        co_return;
    }
    const ReceiptPrintJob job = receiptPrintJob(self->m_reprint, self->state().printedOnce);
    // Working on a copy of the state keeps printedOnce and publishes the running state in one
    // change.
    ReceiptPrintState running = self->state();
    running.busy = true;
    running.message = receipt_print_text::printing;
    running.detail.reset();
    running.ok = true;
    self->setState(running);

    const std::shared_ptr<ReceiptPrinter> printer = self->m_container.read(receiptPrinterProvider)->printer();
    const ReceiptDoc printed = job.copy ? doc.reprint(self->m_container.read(clockProvider)->now()) : doc;
    // Read before the wait, so the success message names the setup the job started with.
    const ReceiptPrinterSetup setup = printer->setup();
    std::exception_ptr other;
    try {
        QCoro::Task<bool> sending = printer->print(printed, job.action, job.copies, openDrawer);
        const bool done = co_await std::move(sending);
        if (self) {
            if (done) {
                // Only a finished print sets this. After a cancelled or failed first try, the next
                // press still prints the original with the setup's copies.
                ReceiptPrintState once = self->state();
                once.printedOnce = true;
                self->setState(once);
                self->show(receiptPrintedMessage(setup), std::nullopt, true);
            } else {
                self->show(receipt_print_text::cancelled, std::nullopt, false);
            }
        }
    } catch (const NoPrinterException& e) {
        if (self) {
            self->show(e.message(), e.detail(), false);
        }
    } catch (const PrintFailedException& e) {
        if (self) {
            self->show(e.message(), e.detail(), false);
        }
    } catch (...) {
        other = std::current_exception();
    }
    // Busy is cleared even for an unexpected exception, which is rethrown only afterwards;
    // otherwise every later print would be ignored.
    if (self) {
        ReceiptPrintState idle = self->state();
        idle.busy = false;
        self->setState(idle);
        emit self->attemptDone();
    }
    if (other) {
        std::rethrow_exception(other);
    }
}

void ReceiptPrintFlow::show(const QString& message, const std::optional<QString>& detail, bool ok)
{
    ReceiptPrintState next = state();
    next.message = message;
    // An empty detail is stored as none, so the state has one form for "no detail".
    next.detail = detail && !detail->isEmpty() ? detail : std::nullopt;
    next.ok = ok;
    setState(next);
}

} // namespace pos
