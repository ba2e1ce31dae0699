/*
 * Loads the label printer setup from the preferences, publishes it as state and stores changes.
 * The provider starts build() without waiting, so the loaded value arrives later. Both coroutines
 * check a QPointer after their await, because the notifier may be gone by then.
 */
#include "hardware/printer/label_printer_setup_notifier.h"

#include "core/db/db_provider.h"

#include <QPointer>

namespace pos {

const Provider<LabelPrinterSetupNotifier> labelPrinterSetupProvider{
    "labelPrinterSetupProvider",
    [](ProviderContainer& c) {
        ProviderContainer* container = &c;
        // The database is fetched when m_db is called, so a failure to get it during loading lands
        // in build()'s catch.
        auto notifier = std::make_shared<LabelPrinterSetupNotifier>([container] { return container->read(dbProvider); });
        notifier->build();
        return notifier;
    },
};

LabelPrinterSetupNotifier::LabelPrinterSetupNotifier(DbGetter db) : m_db(std::move(db)) { }

QCoro::Task<LabelPrinterSetup> LabelPrinterSetupNotifier::build()
{
    QPointer<LabelPrinterSetupNotifier> self(this);
    // If a save raises the count from 0 to 1 during the read, the text read is out of date and is
    // not published.
    const int savesBefore = m_saves;
    LabelPrinterSetup setup;
    try {
        const std::shared_ptr<AppDb> db = m_db();
        const std::optional<QString> text = co_await db->getPref(QString::fromLatin1(LabelPrinterSetup::prefKey));
        setup = LabelPrinterSetup::fromJsonString(text);
    } catch (...) {
        // Labels still print, with the defaults.
        setup = LabelPrinterSetup{};
    }
    // A save that finished while this read was out wins.
    if (self && m_saves == savesBefore) {
        setState(state().withValue(setup));
    }
    LabelPrinterSetup result = self && state().value ? *state().value : setup;
    co_return result;
}

QCoro::Task<void> LabelPrinterSetupNotifier::save(LabelPrinterSetup setup)
{
    QPointer<LabelPrinterSetupNotifier> self(this);
    const std::shared_ptr<AppDb> db = m_db();
    co_await db->setPref(QString::fromLatin1(LabelPrinterSetup::prefKey), setup.toJsonString());
    if (self) {
        ++m_saves;
        setState(state().withValue(setup));
    }
}

} // namespace pos
