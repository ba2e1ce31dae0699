/*
 * Exercises a settings card from typing to saving, along with the date and label helpers around it
 * and the gate that waits for settings to load. makeCard() builds a card with one header field
 * whose edits go into a draft; pressing save validates the draft and hands it to storeInvoice(),
 * which waits, fails or records it as the shared Saves object says. The tests play the part of the
 * settings store by calling setValue() themselves, and step a fake clock to time the message bar.
 * For the gate, StuckRepository supplies a load that stays pending or throws.
 */
#include "features/settings/mock_settings_repository.h"
#include "features/settings/settings_providers.h"
#include "widgets/controls/message_bar.h"
#include "widgets/form/form_field.h"
#include "widgets/settings/dropdown_setting.h"
#include "widgets/settings/settings_dates.h"
#include "widgets/settings/settings_form_card.h"
#include "widgets/settings/text_setting.h"
#include "widgets/settings/two_up.h"
#include "widgets/settings/with_settings.h"

#include <QCoroSignal>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "support/fake_clock.h"
#include "support/pending_task.h"
#include "support/signal_gate.h"
#include "support/test_main.h"

using namespace pos;
using pos::test::SignalGate;

namespace {

// The saves made; while `hold`, a save waits on the gate, so a test decides when it ends.
struct Saves {
    // Opening the gate wakes only saves already waiting on it; a signal emitted earlier is lost.
    SignalGate gate;
    bool hold = false;
    // Looked at after the gate, so a held save can still be made to fail before it is let go.
    bool fail = false;
    QList<InvoiceSettings> stored;
};

// Both parameters are taken by value because the coroutine can outlive its caller: while it waits,
// its frame keeps the Saves object and the settings alive. Without `hold` it never suspends and is
// done when the call returns.
QCoro::Task<void> storeInvoice(std::shared_ptr<Saves> saves, InvoiceSettings value)
{
    if (saves->hold) {
        co_await qCoro(&saves->gate, &SignalGate::opened);
    }
    if (saves->fail) {
        throw std::runtime_error("disk full");
    }
    // Reached only by a save that did not fail, so the size of the list is the number of finished
    // saves.
    saves->stored.append(value);
}

// The starting value of each card. Typed text lands behind the 16 characters of the header, so
// typing "!" gives "Nandi Provisions!".
InvoiceSettings stored()
{
    InvoiceSettings s;
    s.receiptHeader = QStringLiteral("Nandi Provisions");
    s.receiptFooter = QStringLiteral("Thank you!");
    return s;
}

// A repository whose load never ends, or fails.
class StuckRepository final : public SettingsRepository {
public:
    explicit StuckRepository(bool fail) : m_fail(fail) { }
    QCoro::Task<AppSettings> load() override
    {
        // The co_await below makes this function a coroutine, so the exception is kept in the task
        // and reaches whoever awaits it, not the caller of load().
        if (m_fail) {
            throw std::runtime_error("no settings");
        }
        // Nothing emits this private gate, so the load stays suspended here.
        co_await qCoro(&m_never, &SignalGate::opened);
        co_return AppSettings{};
    }
    QCoro::Task<void> save(AppSettings) override { co_return; }

private:
    bool m_fail;
    SignalGate m_never;
};

} // namespace

class SettingsFormTest : public QObject {
    Q_OBJECT

    pos::test::FakeClock m_clock{QDateTime(QDate(2026, 3, 5), QTime(15, 30))};
    // Shared with the save callback of the card, so a test can set `hold` or `fail` at any time
    // before it presses save.
    std::shared_ptr<Saves> m_saves;
    std::unique_ptr<QWidget> m_window;
    SettingsFormCard<InvoiceSettings>* m_card = nullptr;

    // Needs the m_saves made by init(), since the save callback copies that pointer. The returned
    // card is also kept in m_card, which the lookup helpers below rely on.
    SettingsFormCard<InvoiceSettings>* makeCard(bool editable = true)
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(900, 700);
        SettingsFormCard<InvoiceSettings>::Params p;
        p.title = QStringLiteral("Receipt text");
        p.subtitle = QStringLiteral("Printed on every bill.");
        p.value = stored();
        p.editable = editable;
        // The card times its message with this clock, which lets a test step through the seconds
        // it stays up.
        p.clock = &m_clock;
        p.validate = [](const InvoiceSettings& s) { return s.validate(); };
        p.onSave = [saves = m_saves](InvoiceSettings s) { return storeInvoice(saves, std::move(s)); };
        p.builder = [](DraftScope<InvoiceSettings>& d) -> QWidget* {
            // One edit travels from the field through update() into the draft, as a changed copy
            // of the current value. The callback holds the scope by reference, so the scope has to
            // outlive the field. A read-only scope yields a disabled field.
            auto* header = new TextSetting(
                QStringLiteral("Header"), d.value().receiptHeader,
                [&d](const QString& t) { d.update(d.value().copyWith({.receiptHeader = t})); },
                TextSetting::Options{.required = true, .help = QStringLiteral("Top line"), .enabled = !d.readOnly()});
            header->setObjectName(QStringLiteral("headerSetting"));
            // Errors come back the other way: the scope tells its followers, and the field picks
            // the message filed under "header".
            d.follow([header](const DraftScope<InvoiceSettings>& s) { header->setError(s.error(QStringLiteral("header"))); });
            return header;
        };
        m_card = new SettingsFormCard<InvoiceSettings>(std::move(p), m_window.get());
        // The window has no layout, so the card would not take the size of the window by itself.
        m_card->resize(900, 700);
        m_window->show();
        return m_card;
    }

    // Looked up on each call instead of kept, so the result stays right even if the card has built
    // its fields again. The names are those set in the builder and inside TextSetting.
    QLineEdit* headerEdit() { return m_card->findChild<TextSetting*>("headerSetting")->findChild<QLineEdit*>("textSettingEdit"); }
    // Null on a read-only card, which has no such button.
    QPushButton* saveButton() { return m_card->findChild<QPushButton*>("settingsSave"); }
    QPushButton* discardButton() { return m_card->findChild<QPushButton*>("settingsDiscard"); }
    QString barText()
    {
        // A bar that exists but is hidden counts as no message, so an empty string covers both
        // cases.
        auto* bar = m_window->findChild<MessageBar*>();
        return bar && bar->isVisible() ? bar->text() : QString();
    }
    void type(const QString& text)
    {
        headerEdit()->setFocus();
        QTest::keyClicks(headerEdit(), text);
    }

private slots:
    // A fresh object per test keeps `hold`, `fail` and old saves from leaking into the next one.
    void init() { m_saves = std::make_shared<Saves>(); }
    void cleanup()
    {
        // The window owns the card, so the pointer is cleared before it would dangle.
        m_card = nullptr;
        m_window.reset();
    }

    void datesOfTheConnectionFacts_data()
    {
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<QString>("lastSynced");
        QTest::addColumn<QString>("dateTime");
        QTest::newRow("earlier today") << QDateTime(QDate(2026, 3, 5), QTime(9, 5)) << "Today, 9:05 AM"
                                       << "5 Mar 2026, 9:05 AM";
        // Exactly 24 hours before the fixed time of 5 March, 15:30. The calendar day decides, not
        // the hours passed, so this is already shown with its date.
        QTest::newRow("yesterday, same hour") << QDateTime(QDate(2026, 3, 4), QTime(15, 30)) << "4 Mar 2026, 3:30 PM"
                                              << "4 Mar 2026, 3:30 PM";
        QTest::newRow("absent") << QDateTime() << "Never"
                                << "—";
    }
    void datesOfTheConnectionFacts()
    {
        QFETCH(QDateTime, at);
        QFETCH(QString, lastSynced);
        QFETCH(QString, dateTime);
        // The table can't leave a date out, so an invalid QDateTime stands for the missing value
        // and is turned into an empty optional here.
        const std::optional<QDateTime> given = at.isValid() ? std::optional(at) : std::nullopt;
        QCOMPARE(formatLastSynced(given, m_clock.now()), lastSynced);
        QCOMPARE(formatDateTime(given), dateTime);
    }

    void rowRules()
    {
        const std::vector<std::pair<QString, QString>> options{{"g", "Google Pay"}, {"p", "PhonePe"}};
        QCOMPARE(DropdownSetting<QString>::shownText(options, QString("p"), "Choose"), QStringLiteral("PhonePe"));
        // A value that is not among the options shows the placeholder, just as no value does.
        QCOMPARE(DropdownSetting<QString>::shownText(options, QString("x"), "Choose"), QStringLiteral("Choose"));
        QCOMPARE(DropdownSetting<QString>::shownText(options, std::nullopt, "Choose"), QStringLiteral("Choose"));
        // The two columns go side by side from a width of 520 on, that width included.
        QVERIFY(!TwoUp::sideBySide(519));
        QVERIFY(TwoUp::sideBySide(520));
        FieldDecoration name = labelled(QStringLiteral("Business <name>"));
        QCOMPARE(FormField::labelText(name), QStringLiteral("Business <name>"));
        name.required = true;
        // The required mark adds markup, so the name itself must be escaped; without the mark the
        // text stays as given, angle brackets too.
        QVERIFY(FormField::labelText(name).startsWith(QStringLiteral("Business &lt;name&gt;<span")));
        QVERIFY(FormField::labelText(name).endsWith(QStringLiteral("> *</span>")));
        QCOMPARE(SettingsFormCardFrame::readOnlyText(QStringLiteral("Only on the main till.")),
            QStringLiteral("Only on the main till."));
        QCOMPARE(SettingsFormCardFrame::readOnlyText(std::nullopt),
            QStringLiteral("Managed by your shop admin. Only a manager can change these settings."));
    }

    // Dirty by value: typing a change and taking it back turns both off.
    void changedAndBackIsClean()
    {
        makeCard();
        QVERIFY(!saveButton()->isEnabled());
        QVERIFY(!discardButton()->isEnabled());
        type(QStringLiteral("!"));
        QVERIFY(saveButton()->isEnabled());
        QVERIFY(discardButton()->isEnabled());
        QTest::keyClick(headerEdit(), Qt::Key_Backspace);
        QVERIFY(!saveButton()->isEnabled());
        QVERIFY(!discardButton()->isEnabled());
    }

    // No message before the first save; then it stops the save, shows under
    // its field and follows each edit.
    void aBadFieldStopsTheFirstSave()
    {
        makeCard();
        auto* header = m_card->findChild<TextSetting*>("headerSetting");
        // 16 stored characters and 60 typed ones make 76, too long for the header, yet no error
        // shows until a save is tried.
        type(QString(60, QLatin1Char('x')));
        QCOMPARE(header->error(), std::optional<QString>());
        QTest::mouseClick(saveButton(), Qt::LeftButton);
        QCOMPARE(header->error(), std::optional<QString>("Keep the header under 60 characters"));
        QVERIFY(m_saves->stored.isEmpty());
        QCOMPARE(barText(), QString());
        headerEdit()->selectAll();
        QTest::keyClicks(headerEdit(), QStringLiteral("Short"));
        QCOMPARE(header->error(), std::optional<QString>());
        // 5 + 60 = 65 characters are too long again. This time the error comes without another
        // press of save, because the first attempt switched the messages on.
        QTest::keyClicks(headerEdit(), QString(60, QLatin1Char('y')));
        QVERIFY(header->error());
    }

    // Pressed twice while saving: one save, shown busy; then the bar for
    // 4 s, and the published value turns the buttons off.
    void aSaveActsOnceAndSaysSo()
    {
        m_saves->hold = true;
        makeCard();
        type(QStringLiteral(" & Sons"));
        QTest::mouseClick(saveButton(), Qt::LeftButton);
        // The first press has already disabled the button. A second save would wait on the same
        // gate and be released with the first, giving two stored entries.
        QTest::mouseClick(saveButton(), Qt::LeftButton);
        QCOMPARE(saveButton()->text(), QStringLiteral("Saving..."));
        QVERIFY(!saveButton()->isEnabled());
        QVERIFY(!discardButton()->isEnabled());
        emit m_saves->gate.opened();
        POS_TRY_COMPARE(m_saves->stored.size(), 1);
        QCOMPARE(m_saves->stored.first().receiptHeader, QStringLiteral("Nandi Provisions & Sons"));
        POS_TRY_COMPARE(barText(), QStringLiteral("Settings saved"));
        QCOMPARE(saveButton()->text(), QStringLiteral("Save Changes"));
        // Plays the store publishing what was saved. Draft and stored value are then equal, which
        // is what turns the button off.
        m_card->setValue(m_saves->stored.first());
        QVERIFY(!saveButton()->isEnabled());
        // 3999 ms is the last moment the message must still be there; the next one completes the 4
        // s.
        m_clock.advanceMs(3999);
        QCOMPARE(barText(), QStringLiteral("Settings saved"));
        m_clock.advanceMs(1);
        POS_TRY_COMPARE(barText(), QString());
    }

    // The value published for a save carries the branch's footer that came
    // while it was stored: the card takes it and is clean, not dirty.
    void aSavedDraftTakesWhatWasPublishedForIt()
    {
        m_saves->hold = true;
        makeCard();
        type(QStringLiteral(" & Sons"));
        QTest::mouseClick(saveButton(), Qt::LeftButton);
        // The save has to be under way before the new value arrives; otherwise it would count as
        // an outside update, and the unsaved draft would be kept.
        POS_TRY_VERIFY(m_card->isSaving());
        InvoiceSettings published = stored();
        published.receiptHeader = QStringLiteral("Nandi Provisions & Sons");
        published.receiptFooter = QStringLiteral("From the branch");
        m_card->setValue(published);
        emit m_saves->gate.opened();
        POS_TRY_COMPARE(barText(), QStringLiteral("Settings saved"));
        // The draft went out with the footer "Thank you!" and ends with "From the branch", so the
        // published value replaced it as a whole.
        QCOMPARE(m_card->draft(), published);
        QVERIFY(!saveButton()->isEnabled());
        QVERIFY(!discardButton()->isEnabled());
    }

    void aFailedSaveKeepsTheDraft()
    {
        m_saves->fail = true;
        makeCard();
        type(QStringLiteral("!"));
        QTest::mouseClick(saveButton(), Qt::LeftButton);
        POS_TRY_COMPARE(barText(), QStringLiteral("Could not save settings"));
        // The draft still differs from the stored value, so the same save can be tried again.
        QVERIFY(saveButton()->isEnabled());
        QCOMPARE(m_card->draft().receiptHeader, QStringLiteral("Nandi Provisions!"));
        QCOMPARE(m_card->value(), stored());
    }

    // A new stored value (new branch details) keeps unsaved edits, and is
    // shown when there are none.
    void anOutsideUpdateKeepsEdits()
    {
        makeCard();
        const int before = m_card->generation();
        InvoiceSettings branch = stored();
        branch.receiptFooter = QStringLiteral("From the branch");
        m_card->setValue(branch);
        QCOMPARE(m_card->draft(), branch);
        // Taking in a value while there are no edits raises the generation by one.
        QCOMPARE(m_card->generation(), before + 1);

        type(QStringLiteral("!"));
        InvoiceSettings again = branch;
        again.receiptHeader = QStringLiteral("Anand Stores");
        // With the "!" unsaved, the new header is stored behind the draft and not shown.
        // Discarding then goes to this latest value, not to the one the card was first made with.
        m_card->setValue(again);
        QCOMPARE(headerEdit()->text(), QStringLiteral("Nandi Provisions!"));
        QCOMPARE(m_card->draft().receiptHeader, QStringLiteral("Nandi Provisions!"));
        QVERIFY(saveButton()->isEnabled());

        QTest::mouseClick(discardButton(), Qt::LeftButton);
        QCOMPARE(headerEdit()->text(), QStringLiteral("Anand Stores"));
        QVERIFY(!saveButton()->isEnabled());
    }

    void aReadOnlyCardHasTheNoticeInstead()
    {
        makeCard(false);
        QVERIFY(!saveButton());
        QVERIFY(!headerEdit()->isEnabled());
        QCOMPARE(m_card->findChild<QLabel*>("settingsReadOnlyText")->text(),
            QStringLiteral("Managed by your shop admin. Only a manager can change these settings."));
    }

    void theGateShowsLoadingFailureOrTheSection()
    {
        // The first round leaves the load pending, the second lets it throw. Neither may build the
        // section, as there are no settings to give it.
        for (const bool fail : {false, true}) {
            ProviderContainer c;
            // The override comes before withSettings(), which would otherwise start from the
            // default controller.
            c.overrideWith(settingsControllerProvider,
                std::make_shared<SettingsController>(std::make_shared<StuckRepository>(fail), nullptr, nullptr));
            int made = 0;
            std::unique_ptr<QWidget> gate(withSettings(c, [&made](const AppSettings&) {
                ++made;
                return new QLabel(QStringLiteral("section"));
            }));
            auto* stack = static_cast<QStackedWidget*>(gate.get());
            QCOMPARE(stack->currentWidget()->objectName(),
                fail ? QStringLiteral("settingsLoadFailed") : QStringLiteral("settingsLoading"));
            QCOMPARE(made, 0);
        }

        ProviderContainer c;
        auto controller = std::make_shared<SettingsController>(std::make_shared<MockSettingsRepository>(), nullptr, nullptr);
        c.overrideWith(settingsControllerProvider, controller);
        int made = 0;
        QList<AppSettings> followed;
        std::unique_ptr<SettingsGate> gate(static_cast<SettingsGate*>(withSettings(
            c,
            [&made](const AppSettings&) {
                ++made;
                return new QLabel(QStringLiteral("section"));
            },
            [&followed](QWidget*, const AppSettings& s) { followed.append(s); })));
        // The section appears only when the load has ended, so it is polled for.
        POS_TRY_VERIFY(gate->section());
        QCOMPARE(gate->currentWidget(), gate->section());
        const auto pick = [](const AppSettings& s) {
            return s.copyWith({.devices = s.devices.copyWith({.scannerId = std::optional<QString>("HID-1")})});
        };
        pos::test::PendingTask<void> applying(controller->apply(pick));
        QVERIFY(applying.wait(pos::test::kWaitMs));
        // The change reaches the existing section through the follower and does not build a new
        // one. A single followed entry also shows that the first load went to the builder alone.
        QCOMPARE(made, 1);
        QCOMPARE(followed.size(), 1);
        QCOMPARE(followed.first().devices.scannerId, std::optional<QString>("HID-1"));
    }
};

POS_TEST_MAIN(SettingsFormTest)
#include "settings_form_test.moc"
