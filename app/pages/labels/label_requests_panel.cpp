/*
 * Shows the waiting label requests as cards, from which lines are added to the label list or a
 * request is dismissed. Two bindings drive it: a new request state rebuilds all the cards, while a
 * cart change goes to followCart(), which adjusts just the add buttons where it can. Ticks and
 * folding are kept in the panel by request id, because rebuild() throws the cards away. Adding
 * writes to the cart and comes back through its binding. Dismissing asks first and then sends,
 * with m_dismissing marking the card in between.
 */
#include "pages/labels/label_requests_panel.h"

#include "core/api/backend_api.h"
#include "core/providers/clock_provider.h"
#include "features/backoffice/back_office_kit.h"
#include "features/labels/label_cart_notifier.h"
#include "features/labels/label_requests.h"
#include "pages/labels/request_panel_rules.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/brand_x.h"
#include "theme/text_style.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/elided_label.h"
#include "widgets/controls/message_bar.h"
#include "widgets/controls/title_over_detail.h"
#include "widgets/dialogs/app_dialog.h"
#include "widgets/dialogs/await_dialog.h"
#include "widgets/seams/action_runner.h"
#include "widgets/seams/binding.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace pos {

namespace {

// A bordered, rounded box for one request.
class RequestCardFrame final : public QFrame {
    Q_OBJECT
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(AppColors::border(), 1));
        p.setBrush(AppColors::card());
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    }
};

// The card's heading: a click opens or closes it.
class RequestHeading final : public QWidget {
    Q_OBJECT
public:
    RequestHeading(std::function<void()> onClick, QWidget* parent) : QWidget(parent), m_onClick(std::move(onClick))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Only a left release still inside the heading counts, so dragging off it cancels the
        // click. The callback rebuilds the panel and drops the card around this heading, so
        // nothing of the widget should be used after the call.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onClick) {
            m_onClick();
        }
    }

private:
    std::function<void()> m_onClick;
};

AppIcon requestIcon(const QString& sourceType)
{
    if (sourceType == QStringLiteral("price_change")) {
        return AppIcon::priceTag;
    }
    if (sourceType == QStringLiteral("manual")) {
        return AppIcon::paperPlane;
    }
    // Every other source type, an unknown one included, gets the lorry.
    return AppIcon::lorry;
}

QCoro::Task<bool> askToDismiss(QPointer<QWidget> context, QString sourceRef)
{
    // The panel may already be gone when this runs; the answer is then no and nothing is
    // dismissed.
    if (!context) {
        co_return false;
    }
    auto* dialog = new AppDialog(QStringLiteral("Dismiss labels for ") + sourceRef + QLatin1Char('?'),
        QStringLiteral("Use this when these goods need no shop labels (they came labelled already, say). The request leaves the "
                       "list for every till at this branch."),
        QStringLiteral("Dismiss"), context);
    dialog->setObjectName(QStringLiteral("dismissLabelsDialog"));
    dialog->setCancelLabel(QStringLiteral("Keep"));
    // Any result but Accepted keeps the request.
    const auto accepted = [](const AppDialog& d) { return d.result() == QDialog::Accepted; };
    QCoro::Task<bool> asking = awaitDialog(dialog, accepted);
    const bool yes = co_await std::move(asking);
    co_return yes;
}

// The dismissal; the sentence for the cashier when it failed.
QCoro::Task<std::optional<QString>> sendDismissal(ProviderContainer* container, std::shared_ptr<LabelCartNotifier> cart,
    std::shared_ptr<LabelRequestsNotifier> requests, QString requestId)
{
    // Carries the failure out of the handler. The container comes as a plain pointer and must
    // outlive this task, while the cart and the requests are kept alive by their shared pointers.
    std::optional<StepFailure> failed;
    try {
        const QString path = QStringLiteral("/label-requests/") + BackendApi::pathSegment(requestId) + QStringLiteral("/dismiss");
        QCoro::Task<void> sending = boStep(*container, path);
        co_await std::move(sending);
    } catch (...) {
        failed = boStepFailure(std::current_exception());
    }
    if (failed) {
        // It may be gone at the office: the list as the office has it.
        if (failed->mayBeDone) {
            requests->refresh();
        }
        // After a failure the request's lines stay in the cart, even when the dismissal may have
        // gone through.
        std::optional<QString> sentence = failed->sentence;
        co_return sentence;
    }
    // Reached only when the step went through without an exception. The lines added from this
    // request leave the cart, since their labels are no longer wanted.
    cart->removeRequest(requestId);
    requests->refresh();
    co_return std::nullopt;
}

} // namespace

// Asking and sending have a runner each, because the sending is started from within the callback
// of the asking. The container is kept by reference and must outlive the panel.
LabelRequestsPanel::LabelRequestsPanel(ProviderContainer& container, QWidget* parent) :
    QWidget(parent), m_container(container), m_asking(new ActionRunner(this)), m_sending(new ActionRunner(this))
{
    setObjectName(QStringLiteral("labelRequestsPanel"));
    m_column = bareColumn(this, 8);

    auto* headerRow = new QHBoxLayout;
    m_header = new QLabel(labelrequests::header(std::nullopt), this);
    m_header->setObjectName(QStringLiteral("labelRequestsHeader"));
    AppTextStyles::cardTitle().withSize(15).applyTo(m_header);
    m_refresh = new QToolButton(this);
    m_refresh->setObjectName(QStringLiteral("labelRequestsLookAgain"));
    m_refresh->setIcon(appIcon(AppIcon::refresh));
    m_refresh->setIconSize(QSize(18, 18));
    m_refresh->setAutoRaise(true);
    m_refresh->setToolTip(QStringLiteral("Look again"));
    m_refresh->setAccessibleName(QStringLiteral("Look again"));
    connect(m_refresh, &QToolButton::clicked, this, [this] { m_container.read(labelRequestsProvider)->refresh(); });
    headerRow->addWidget(m_header, 1);
    headerRow->addWidget(m_refresh);
    m_column->addLayout(headerRow);

    m_loading = new QProgressBar(this);
    m_loading->setObjectName(QStringLiteral("labelRequestsLoading"));
    // A range from 0 to 0 makes Qt show a moving busy bar, as there is no progress to measure.
    m_loading->setRange(0, 0);
    m_loading->setTextVisible(false);
    m_loading->setFixedHeight(3);
    m_column->addWidget(m_loading);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("labelRequestsMessage"));
    m_message->setWordWrap(true);
    AppTextStyles::muted().withSize(13).applyTo(m_message);
    m_column->addWidget(m_message);

    // The bindings come last: both callbacks can reach rebuild(), which uses the header, button,
    // bar and message made above.
    bindState(this, container, labelCartProvider, [this](const QList<LabelCartLine>& lines) { followCart(lines); });
    bindState(this, container, labelRequestsProvider, [this](const AsyncState<QList<LabelRequest>>& s) {
        // Kept because folding, ticking and cart changes rebuild the cards later without a new
        // request state.
        m_requests = s;
        rebuild();
    });
}

QSet<QString> LabelRequestsPanel::chosenFor(const LabelRequest& request) const
{
    // A stored choice wins even when it is empty. Otherwise a cashier who unticked every line
    // would get the default ticks back.
    const auto it = m_chosen.constFind(request.id);
    return it != m_chosen.constEnd() ? *it : labelrequests::defaultChoice(request);
}

void LabelRequestsPanel::followCart(const QList<LabelCartLine>& lines)
{
    // Only which request lines are in the cart matters to the cards. Going from 3 to 5 copies
    // leaves this set as it was.
    QSet<QString> keys;
    for (const LabelCartLine& line : lines) {
        if (line.requestId) {
            keys.insert(line.key());
        }
    }
    // A change of copies, or of hand-added lines, changes nothing here.
    if (keys == m_cartKeys) {
        return;
    }
    // Must be stored before any rebuild() below, which reads it for the new cards.
    m_cartKeys = keys;
    if (!m_cards || !m_requests.value) {
        rebuild();
        return;
    }
    for (const LabelRequest& request : *m_requests.value) {
        // A folded card has no add button, so a missing one is no reason to rebuild here. The key
        // and the default of true must match those in requestCard().
        if (!m_expanded.value(QStringLiteral("label-request-") + request.id, true)) {
            continue;
        }
        QPushButton* button = m_addButtons.value(request.id);
        // An open card without a button means the cards do not match the requests. The rebuild
        // covers the remaining requests too, so the loop ends.
        if (!button) {
            rebuild();
            return;
        }
        // The same rule as in requestCard(), so an adjusted button reads just like a rebuilt one.
        // Changing it in place leaves the checkboxes, and the focus on them, alone.
        const labelrequests::AddButton add
            = labelrequests::addButton(request, chosenFor(request), m_cartKeys, m_dismissing == request.id);
        button->setText(add.text);
        button->setEnabled(add.enabled);
    }
}

void LabelRequestsPanel::rebuild()
{
    const AsyncState<QList<LabelRequest>>& s = m_requests;
    m_header->setText(labelrequests::header(s.value));
    m_refresh->setEnabled(!s.isLoading() && !s.refreshing);
    // While a list on screen is being refreshed the bar stays hidden, and only the disabled button
    // shows that something is going on.
    m_loading->setVisible(s.isLoading() || (s.refreshing && !s.value));
    if (m_cards) {
        // Hidden at once, because deleteLater() leaves the widget in place until the event loop
        // runs again. An immediate delete would not do: rebuild() is also called from a checkbox
        // or heading inside these very cards, whose handler is still running.
        m_cards->hide();
        m_cards->deleteLater();
        m_cards = nullptr;
    }
    // These buttons belong to the cards just dropped, so they are forgotten before any of the
    // early returns below.
    m_addButtons.clear();
    // A failure shows its message instead of the cards, even if the state still has an earlier
    // list.
    if (s.hasError()) {
        m_message->setText(labelrequests::loadFailure(s.failure));
        m_message->show();
        return;
    }
    // Nothing has arrived yet, so neither a message nor cards are shown.
    if (!s.value) {
        m_message->hide();
        return;
    }
    if (s.value->isEmpty()) {
        m_message->setText(
            QStringLiteral("Nothing waiting. Goods received here, price changes and labels sent from the portal show up here."));
        m_message->show();
        return;
    }
    m_message->hide();
    const QSet<QString>& cartKeys = m_cartKeys;
    m_cards = new QWidget(this);
    m_cards->setObjectName(QStringLiteral("labelRequestCards"));
    auto* cards = bareColumn(m_cards, 8);
    for (const LabelRequest& request : *s.value) {
        cards->addWidget(requestCard(request, cartKeys));
    }
    m_column->addWidget(m_cards);
}

QWidget* LabelRequestsPanel::requestCard(const LabelRequest& request, const QSet<QString>& cartKeys)
{
    // Has no parent yet; adding it to the layout of m_cards gives it one, and it is then deleted
    // along with them.
    auto* card = new RequestCardFrame;
    card->setObjectName(QStringLiteral("labelRequest-") + request.id);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(6);
    const QString expandKey = QStringLiteral("label-request-") + request.id;
    const bool expanded = m_expanded.value(expandKey, true);

    auto* heading = new RequestHeading(
        [this, expandKey, expanded] {
            // `expanded` is the value from when the card was built. The rebuild makes a new
            // heading that holds the flipped one.
            m_expanded.insert(expandKey, !expanded);
            rebuild();
        },
        card);
    heading->setObjectName(QStringLiteral("labelRequestHeading"));
    auto* headingRow = bareRow(heading, 10);
    auto* icon = new QLabel(heading);
    icon->setPixmap(tinted(appIcon(requestIcon(request.sourceType)), BrandX::brand(this).primary, 22));
    headingRow->addWidget(icon, 0, Qt::AlignTop);
    auto* title = new ElidedLabel(labelrequests::title(request), heading);
    title->setObjectName(QStringLiteral("labelRequestTitle"));
    auto* subtitle = new QLabel(labelrequests::subtitle(request), heading);
    subtitle->setObjectName(QStringLiteral("labelRequestSubtitle"));
    subtitle->setWordWrap(true);
    headingRow->addLayout(titleOverDetail(title, subtitle), 1);
    auto* chevron = new QLabel(heading);
    chevron->setPixmap(tinted(appIcon(expanded ? AppIcon::chevronUp : AppIcon::chevronDown), AppColors::secondaryText(), 18));
    headingRow->addWidget(chevron, 0, Qt::AlignTop);
    column->addWidget(heading);
    // A folded card ends here and puts nothing into m_addButtons.
    if (!expanded) {
        return card;
    }

    const QSet<QString> chosen = chosenFor(request);
    for (const LabelRequestLine& line : request.waiting()) {
        auto* row = new QWidget(card);
        auto* rowLayout = bareRow(row, 8);
        auto* box = new QCheckBox(row);
        box->setObjectName(QStringLiteral("labelRequestLine-") + line.variantId);
        // Set before the signal is connected. Ticking the box emits toggled, and toggle() would
        // then rebuild the cards while they are still being built.
        box->setChecked(chosen.contains(line.variantId));
        // The request is captured by value, since m_requests can be replaced while this card still
        // exists.
        connect(box, &QCheckBox::toggled, this, [this, request, id = line.variantId](bool on) { toggle(request, id, on); });
        rowLayout->addWidget(box, 0, Qt::AlignTop);
        auto* lineTexts = new QVBoxLayout;
        lineTexts->setSpacing(0);
        auto* name = new ElidedLabel(line.name, row);
        AppTextStyles::body().withSize(13).applyTo(name);
        auto* detail = new QLabel(labelrequests::lineText(line), row);
        detail->setWordWrap(true);
        AppTextStyles::muted().withSize(12).applyTo(detail);
        lineTexts->addWidget(name);
        lineTexts->addWidget(detail);
        rowLayout->addLayout(lineTexts, 1);
        column->addWidget(row);
    }

    const bool dismissing = m_dismissing == request.id;
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    auto* dismissButton = new QToolButton(card);
    dismissButton->setObjectName(QStringLiteral("labelRequestDismiss"));
    dismissButton->setProperty("role", "textButton");
    dismissButton->setText(QStringLiteral("Dismiss"));
    dismissButton->setEnabled(!dismissing);
    connect(dismissButton, &QToolButton::clicked, this, [this, request] { dismiss(request); });
    const labelrequests::AddButton add = labelrequests::addButton(request, chosen, cartKeys, dismissing);
    auto* addButton = new QPushButton(add.text, card);
    addButton->setObjectName(QStringLiteral("labelRequestAdd"));
    addButton->setProperty("role", "headerSecondary");
    addButton->setStyleSheet(QStringLiteral("padding: 8px 14px;"));
    addButton->setEnabled(add.enabled);
    connect(addButton, &QPushButton::clicked, this, [this, request] { addToList(request); });
    // Lets followCart() find the button again without a rebuild.
    m_addButtons.insert(request.id, addButton);
    buttons->addWidget(dismissButton);
    buttons->addWidget(addButton);
    column->addLayout(buttons);
    return card;
}

void LabelRequestsPanel::toggle(const LabelRequest& request, const QString& variantId, bool on)
{
    // Starts from what is ticked now, so the first click turns the default into a choice of its
    // own: with A and B ticked by default, unticking A stores {B}. From then on the default is not
    // used for this request.
    QSet<QString> chosen = chosenFor(request);
    if (on) {
        chosen.insert(variantId);
    } else {
        chosen.remove(variantId);
    }
    m_chosen.insert(request.id, chosen);
    // The add button's text and state depend on the ticks, so they have to be worked out again.
    rebuild();
}

void LabelRequestsPanel::addToList(const LabelRequest& request)
{
    // No rebuild is needed here: the changed cart comes back through its binding to followCart().
    m_container.read(labelCartProvider)->addRequest(request.id, labelrequests::quantitiesToAdd(request, chosenFor(request)));
}

void LabelRequestsPanel::dismiss(const LabelRequest& request)
{
    // The asking gets a guarded pointer and a copy of the title, so it does not depend on the
    // panel or the card staying alive.
    const auto asking = [context = QPointer<QWidget>(this), ref = request.sourceRef] { return askToDismiss(context, ref); };
    m_asking->run(asking, [this, id = request.id](bool yes) {
        if (!yes) {
            return;
        }
        // Set before the rebuild, so the card comes back with Dismiss disabled while the request
        // is on its way.
        m_dismissing = id;
        rebuild();
        QPointer<QWidget> host = MessageBar::hostOf(this);
        const Clock* clock = m_container.read(clockProvider).get();
        // Takes what the dismissal needs by value and nothing of the panel itself.
        const auto sending = [container = &m_container, cart = m_container.read(labelCartProvider),
                                 requests = m_container.read(labelRequestsProvider),
                                 id] { return sendDismissal(container, cart, requests, id); };
        const bool started = m_sending->run(sending, [this, host, clock](std::optional<QString> failed) {
            // Cleared on success and on failure alike. After a failure the card is usable again
            // and the sentence is shown in the message bar.
            m_dismissing.reset();
            rebuild();
            if (failed) {
                MessageBar::showIn(host, *failed, *clock);
            }
        });
        // If the runner did not start, no result will come to clear the mark, so it is taken back
        // here.
        if (!started) {
            m_dismissing.reset();
            rebuild();
        }
    });
}

} // namespace pos

#include "label_requests_panel.moc"
