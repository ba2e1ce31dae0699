/*
 * Builds the card around fields it knows only through virtual calls, with a bottom row chosen once
 * from `editable`. Saving asks the typed card in a fixed order: isDirty, draftValid with messages
 * switched on, saving() for the task the runner runs, and saved() on success. Discarding puts the
 * draft back and makes the fields again. Both buttons follow isDirty and the runner's busy state
 * through refreshButtons, so a change to either has to end in a call to it.
 */
#include "widgets/settings/settings_form_card_frame.h"

#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/text_style.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/busy_button.h"
#include "widgets/controls/message_bar.h"
#include "widgets/seams/action_runner.h"
#include "widgets/settings/section_header.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace pos {

QString SettingsFormCardFrame::readOnlyText(const std::optional<QString>& note)
{
    return note.value_or(QStringLiteral("Managed by your shop admin. Only a manager can change these settings."));
}

// The fields are not made here: makeFields is pure virtual and the typed card does not exist yet
// while its base is constructed, so that card calls remakeFields from its own constructor. On a
// read-only card m_save, m_discard and m_runner stay null, and the methods below test for that.
SettingsFormCardFrame::SettingsFormCardFrame(Frame frame, QWidget* parent) :
    AppCard(nullptr, {24, 24, 24, 24}, AppColors::card(), AppColors::border(), parent), m_frame(std::move(frame))
{
    setObjectName(QStringLiteral("settingsFormCard"));
    auto* body = new QWidget;
    auto* column = bareColumn(body, 16);
    column->addWidget(new SectionHeader(m_frame.title, m_frame.subtitle, m_frame.scope, body));
    m_scroll = new QScrollArea(body);
    m_scroll->setObjectName(QStringLiteral("settingsFormFields"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The card shows through: fields sit on white, not on the page colour.
    m_scroll->viewport()->setAutoFillBackground(false);
    column->addWidget(m_scroll, 1);
    if (m_frame.editable) {
        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(12);
        buttons->addStretch(1);
        m_discard = new QPushButton(QStringLiteral("Discard"), body);
        m_discard->setObjectName(QStringLiteral("settingsDiscard"));
        m_discard->setProperty("role", "headerSecondary");
        m_discard->setMinimumHeight(44);
        m_save = new BusyButton(QStringLiteral("Save Changes"), true, body);
        m_save->setObjectName(QStringLiteral("settingsSave"));
        m_save->setMinimumHeight(44);
        buttons->addWidget(m_discard);
        buttons->addWidget(m_save);
        column->addLayout(buttons);
        m_runner = new ActionRunner(this);
        connect(m_runner, &ActionRunner::busyChanged, this, [this](bool busy) {
            // The label says it is busy, as the card's own words have it.
            m_save->setLabel(busy ? QStringLiteral("Saving...") : QStringLiteral("Save Changes"));
            refreshButtons();
        });
        connect(m_save, &QPushButton::clicked, this, &SettingsFormCardFrame::save);
        connect(m_discard, &QPushButton::clicked, this, &SettingsFormCardFrame::discard);
    } else {
        auto* notice = new QFrame(body);
        notice->setObjectName(QStringLiteral("settingsReadOnly"));
        notice->setStyleSheet(QStringLiteral("QFrame#settingsReadOnly { background: %1; border-radius: 10px; }")
                                  .arg(AppColors::css(AppColors::withAlpha(AppColors::amber(), 0.10))));
        auto* row = new QHBoxLayout(notice);
        row->setContentsMargins(14, 12, 14, 12);
        row->setSpacing(10);
        auto* lock = new QLabel(notice);
        lock->setPixmap(tinted(appIcon(AppIcon::lock), AppColors::amber(), 18));
        row->addWidget(lock, 0, Qt::AlignTop);
        auto* text = new QLabel(readOnlyText(m_frame.note), notice);
        text->setObjectName(QStringLiteral("settingsReadOnlyText"));
        text->setWordWrap(true);
        AppTextStyles::body().withSize(13).applyTo(text);
        row->addWidget(text, 1);
        column->addWidget(notice);
    }
    setChild(body);
}

SettingsFormCardFrame::~SettingsFormCardFrame() = default;

bool SettingsFormCardFrame::isSaving() const { return m_runner && m_runner->isBusy(); }

void SettingsFormCardFrame::remakeFields()
{
    ++m_generation;
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("settingsFormFieldsBody"));
    body->setProperty("generation", m_generation);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 8, 0);
    column->addWidget(makeFields());
    column->addStretch(1);
    // takeWidget gives ownership back, so the old body has to be deleted here; on the first call
    // it is null and the delete does nothing. The delete is immediate, so remakeFields must not
    // run from a signal of one of the old fields. An edit goes through refreshButtons instead.
    delete m_scroll->takeWidget();
    m_scroll->setWidget(body);
    body->setAutoFillBackground(false); // setWidget turned it on: the card shows through
    refreshButtons();
}

void SettingsFormCardFrame::refreshButtons()
{
    if (!m_save) {
        return;
    }
    // Validity is left out on purpose of the flow: an invalid draft keeps Save enabled, because
    // pressing it is what brings up the messages.
    const bool on = isDirty() && !isSaving();
    m_save->setEnabled(on);
    m_discard->setEnabled(on);
}

void SettingsFormCardFrame::setShowErrors(bool on)
{
    m_showErrors = on;
    tellFields();
}

void SettingsFormCardFrame::save()
{
    if (!m_runner || m_runner->isBusy() || !isDirty()) {
        return;
    }
    // Messages go on before the check, so a refused save already has them on the fields. They stay
    // on after a successful save too, until discard.
    setShowErrors(true);
    if (!draftValid()) {
        return; // the fields now show their messages
    }
    const Clock* clock = m_frame.clock ? m_frame.clock : &SystemClock::instance();
    auto told = [this, clock](const QString& text) { MessageBar::showIn(MessageBar::hostOf(this), text, *clock, messageFor); };
    m_runner->run(
        saving(),
        [this, told] {
            saved();
            told(QStringLiteral("Settings saved"));
        },
        [told](const UserError&) { told(QStringLiteral("Could not save settings")); });
}

void SettingsFormCardFrame::discard()
{
    if (isSaving()) {
        return;
    }
    resetDraft();
    // The flag has to be down before remakeFields, since makeFields reads it for the new fields'
    // first messages. setShowErrors would only tell fields that are about to be deleted.
    m_showErrors = false;
    remakeFields();
}

} // namespace pos
