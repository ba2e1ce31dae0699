/*
 * Takes a pairing code, filters it while it is typed and hands it to the controller through an
 * action runner. The controller holds the state; a change of it or of the runner's busy flag leads
 * to refresh, which sets the widgets to match. If the state asks about lost bills, entry is closed
 * and a box offers two ways out: keeping them cancels, wiping confirms and runs through the same
 * runner.
 */
#include "pages/pairing/pairing_screen.h"

#include "features/pairing/pairing_controller.h"
#include "theme/app_colors.h"
#include "theme/text_style.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/form/form_error.h"
#include "widgets/seams/action_runner.h"
#include "widgets/controls/busy_button.h"
#include "widgets/page/auth_scaffold.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace pos {

// Works through the text in order and keeps the first 12 allowed characters, so typing into the
// middle of a full code pushes its last character out. Letter case is left as typed, and letters
// and digits of other scripts are dropped.
QString PairingScreen::filterCode(const QString& text)
{
    QString out;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        const bool ok
            = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u' ' || c == u'-';
        if (ok && out.size() < maxCodeLength) {
            out.append(ch);
        }
    }
    return out;
}

PairingScreen::PairingScreen(std::shared_ptr<PairingController> controller, std::optional<QString> message, QWidget* parent) :
    QWidget(parent), m_controller(std::move(controller)), m_runner(new ActionRunner(this))
{
    setObjectName(QStringLiteral("pairingScreen"));
    auto* body = new QWidget;
    auto* layout = bareColumn(body, 12);

    m_code = new QLineEdit;
    m_code->setObjectName(QStringLiteral("pairingCode"));
    m_code->setPlaceholderText(QStringLiteral("Pairing code"));
    m_code->setAlignment(Qt::AlignCenter);
    m_code->setInputMethodHints(Qt::ImhPreferUppercase | Qt::ImhNoPredictiveText);
    m_code->setMinimumHeight(52);
    QFont big = AppTextStyles::bodyStrong().withSize(22).font(m_code->font());
    big.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    m_code->setFont(big);
    layout->addWidget(m_code);

    m_error = new FormError(QStringLiteral("pairingError"), this);
    m_error->setGap(0);
    m_error->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_error);

    m_pair = new BusyButton(QStringLiteral("Pair terminal"), true);
    m_pair->setObjectName(QStringLiteral("pairingSubmit"));
    layout->addWidget(m_pair);

    // Asked before a pairing with another terminal drops this PC's bills.
    m_loss = new QFrame;
    m_loss->setObjectName(QStringLiteral("pairingLoss"));
    m_loss->setProperty("role", "detailBox");
    auto* lossLayout = new QVBoxLayout(m_loss);
    lossLayout->setContentsMargins(12, 12, 12, 12);
    m_lossText = new QLabel;
    m_lossText->setObjectName(QStringLiteral("pairingLossText"));
    m_lossText->setWordWrap(true);
    AppTextStyles::body().withColor(AppColors::negative()).applyTo(m_lossText);
    lossLayout->addWidget(m_lossText);
    m_lossWipe = new QPushButton(QStringLiteral("Wipe the bills and pair"));
    m_lossWipe->setObjectName(QStringLiteral("pairingLossWipe"));
    m_lossWipe->setProperty("role", "headerSecondary");
    m_lossKeep = new QPushButton(QStringLiteral("Keep the bills"));
    m_lossKeep->setObjectName(QStringLiteral("pairingLossKeep"));
    m_lossKeep->setProperty("role", "headerPrimary");
    lossLayout->addWidget(m_lossKeep);
    lossLayout->addWidget(m_lossWipe);
    layout->addWidget(m_loss);

    auto* scaffold = new AuthScaffold(AppIcon::link, std::nullopt, QStringLiteral("Pair this terminal"),
        message.value_or(QStringLiteral("Enter the pairing code from your Torv admin panel.")), body);
    auto* outer = bareColumn(this);
    outer->addWidget(scaffold);

    connect(m_code, &QLineEdit::textEdited, this, [this](const QString& text) {
        // textEdited comes only from the user's edits, so the setText below doesn't bring this
        // handler up again.
        const QString clean = filterCode(text);
        if (clean != text) {
            // The cursor stays after the characters that were kept before it.
            const int cursor = filterCode(text.left(m_code->cursorPosition())).size();
            m_code->setText(clean);
            m_code->setCursorPosition(qMin(cursor, int(clean.size())));
        }
    });
    connect(m_code, &QLineEdit::returnPressed, this, &PairingScreen::submit);
    connect(m_pair, &QPushButton::clicked, this, &PairingScreen::submit);
    // The controller outlives the screen; its coroutines capture no widget.
    connect(m_lossKeep, &QPushButton::clicked, this, [c = m_controller] { c->cancelWipe(); });
    // confirmWipe goes through the runner as pair does, so the Pair button stays disabled while it
    // runs.
    connect(
        m_lossWipe, &QPushButton::clicked, this, [this, c = m_controller] { m_runner->run([c] { return c->confirmWipe(); }); });
    m_runner->showBusyOn(m_pair);
    connect(m_runner, &ActionRunner::busyChanged, this, &PairingScreen::refresh);
    connect(m_controller.get(), &Notifier::changed, this, &PairingScreen::refresh);
    // Sets the first state by hand, as the controller may already be busy or asking before a
    // signal comes.
    refresh();
}

void PairingScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_code->setFocus();
}

void PairingScreen::refresh()
{
    const PairingState& s = m_controller->state();
    const bool asking = s.confirmLoss.has_value();
    // Read before the change below: focus is taken only when the field goes from disabled to
    // enabled, not on every refresh.
    const bool wasEnabled = m_code->isEnabled();
    m_code->setEnabled(!s.busy && !asking);
    // Disabling took the focus away; the cashier types the next try at once.
    if (!wasEnabled && m_code->isEnabled()) {
        m_code->setFocus();
    }
    // The runner is checked too, since its busy flag and the controller's are separate.
    m_pair->setEnabled(!s.busy && !asking && !m_runner->isBusy());
    m_error->setMessage(s.error);
    m_loss->setVisible(asking);
    if (asking) {
        m_lossText->setText(PairingController::lossSentence(*s.confirmLoss, s.lossReturns, s.lossOfficeWrites));
    }
}

void PairingScreen::submit()
{
    const PairingState& s = m_controller->state();
    // Return in the code field comes here without the Pair button, so that button's disabled state
    // alone would not stop a second attempt.
    if (s.busy || s.confirmLoss) {
        return;
    }
    // Trimming is the controller's; the task runs on without the screen.
    m_runner->run([c = m_controller, code = m_code->text()] { return c->pair(code); });
}

} // namespace pos
