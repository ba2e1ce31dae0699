/*
 * Loads, publishes and saves a printer setup, with one template serving both receipt and label
 * printers. Each provider creates its notifier and starts loading at once; the state is filled in
 * when the read ends.
 */
#include "hardware/printer/printer_setup_notifier.h"

#include "core/db/db_provider.h"

#include <QPointer>

namespace pos {

namespace {

template <class Setup>
std::shared_ptr<PrinterSetupNotifier<Setup>> loadingNotifier(ProviderContainer& c)
{
    ProviderContainer* container = &c;
    auto notifier = std::make_shared<PrinterSetupNotifier<Setup>>([container] { return container->read(dbProvider); });
    // The task is not awaited: it starts here and finishes on its own after the notifier has been
    // returned.
    notifier->build();
    return notifier;
}

} // namespace

const Provider<ReceiptPrinterSetupNotifier> receiptPrinterSetupProvider{
    "receiptPrinterSetupProvider",
    [](ProviderContainer& c) { return loadingNotifier<ReceiptPrinterSetup>(c); },
};

const Provider<LabelPrinterSetupNotifier> labelPrinterSetupProvider{
    "labelPrinterSetupProvider",
    [](ProviderContainer& c) { return loadingNotifier<LabelPrinterSetup>(c); },
};

template <class Setup>
PrinterSetupNotifier<Setup>::PrinterSetupNotifier(DbGetter db) : m_db(std::move(db))
{
}

template <class Setup>
QCoro::Task<Setup> PrinterSetupNotifier<Setup>::build()
{
    QPointer<PrinterSetupNotifier> self(this);
    // Compared again after the read; a different count means a save has published a newer setup.
    const int savesBefore = m_saves;
    Setup setup;
    try {
        const std::shared_ptr<AppDb> db = m_db();
        const std::optional<QString> text = co_await db->getPref(QString::fromLatin1(Setup::prefKey));
        setup = Setup::fromJsonString(text);
    } catch (...) {
        setup = Setup{};
    }
    // A save that finished while this read was out wins.
    if (self && m_saves == savesBefore) {
        this->setState(this->state().withValue(setup));
    }
    // Returns the setup in force, which may be the newer saved one, or the one just read if the
    // notifier is gone.
    Setup result = self && this->state().value ? *this->state().value : setup;
    co_return result;
}

template <class Setup>
QCoro::Task<void> PrinterSetupNotifier<Setup>::save(Setup setup)
{
    QPointer<PrinterSetupNotifier> self(this);
    const std::shared_ptr<AppDb> db = m_db();
    co_await db->setPref(QString::fromLatin1(Setup::prefKey), setup.toJsonString());
    // Compiled only for a setup type that has a `saved` member. It is set after the write, so the
    // stored text comes from the setup as it was passed in.
    if constexpr (requires { setup.saved; }) {
        setup.saved = true;
    }
    if (self) {
        ++m_saves;
        this->setState(this->state().withValue(setup));
    }
}

// The member bodies are in this .cpp, so a further setup type needs its own line here to link.
template class PrinterSetupNotifier<ReceiptPrinterSetup>;
template class PrinterSetupNotifier<LabelPrinterSetup>;

} // namespace pos
