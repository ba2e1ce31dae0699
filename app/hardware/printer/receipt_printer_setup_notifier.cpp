/*
 * Loads the receipt printer setup from the device preference, stores new ones and publishes the
 * result as state. The read starts as soon as the provider makes the notifier, and the save
 * counter shared by build() and save() keeps a slow read from overwriting a newer save.
 */
#include "hardware/printer/receipt_printer_setup_notifier.h"

#include "core/db/db_provider.h"

#include <QPointer>

namespace pos {

const Provider<ReceiptPrinterSetupNotifier> receiptPrinterSetupProvider{
    "receiptPrinterSetupProvider",
    [](ProviderContainer& c) {
        ProviderContainer* container = &c;
        auto notifier = std::make_shared<ReceiptPrinterSetupNotifier>([container] { return container->read(dbProvider); });
        // The returned task is dropped on purpose: a QCoro task starts at once and runs on, and
        // the state follows when the read ends.
        notifier->build();
        return notifier;
    },
};

ReceiptPrinterSetupNotifier::ReceiptPrinterSetupNotifier(DbGetter db) : m_db(std::move(db)) { }

QCoro::Task<ReceiptPrinterSetup> ReceiptPrinterSetupNotifier::build()
{
    QPointer<ReceiptPrinterSetupNotifier> self(this);
    // If this is 0 and a save makes it 1 during the read, the text read is discarded and the saved
    // setup returned.
    const int savesBefore = m_saves;
    ReceiptPrinterSetup setup;
    try {
        const std::shared_ptr<AppDb> db = m_db();
        const std::optional<QString> text = co_await db->getPref(QString::fromLatin1(ReceiptPrinterSetup::prefKey));
        setup = ReceiptPrinterSetup::fromJsonString(text);
    } catch (...) {
        // Billing goes on with the defaults.
        setup = ReceiptPrinterSetup{};
    }
    // A save that finished while this read was out wins.
    if (self && m_saves == savesBefore) {
        setState(state().withValue(setup));
    }
    ReceiptPrinterSetup result = self && state().value ? *state().value : setup;
    co_return result;
}

QCoro::Task<void> ReceiptPrinterSetupNotifier::save(ReceiptPrinterSetup setup)
{
    QPointer<ReceiptPrinterSetupNotifier> self(this);
    const std::shared_ptr<AppDb> db = m_db();
    // Stored before it is published: if the write throws, state and counter stay as they were.
    co_await db->setPref(QString::fromLatin1(ReceiptPrinterSetup::prefKey), setup.toJsonString());
    setup.saved = true;
    if (self) {
        ++m_saves;
        setState(state().withValue(setup));
    }
}

} // namespace pos
