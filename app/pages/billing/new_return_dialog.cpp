#include "pages/billing/new_return_dialog.h"

#include "core/providers/notifier.h"
#include "theme/text_style.h"

#include <QCoroSignal>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace pos {

NewReturnDialog::NewReturnDialog(ProviderContainer&, bool exchange, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("newReturnDialog"));
    setModal(true);
    setWindowTitle(exchange ? QStringLiteral("New exchange") : QStringLiteral("New return"));
    setFixedWidth(460);

    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(windowTitle());
    AppTextStyles::bodyStrong().withSize(18).applyTo(title);
    layout->addWidget(title);
    auto* text = new QLabel(QStringLiteral("Returns and exchanges are not available on this till yet."));
    text->setObjectName(QStringLiteral("newReturnMessage"));
    text->setWordWrap(true);
    layout->addWidget(text);

    auto* buttons = new QDialogButtonBox;
    auto* close = buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("newReturnClose"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QCoro::Task<std::optional<TillReturn>> showNewReturnDialog(QWidget* parent, ProviderContainer& container, bool exchange)
{
    QPointer<NewReturnDialog> dialog = new NewReturnDialog(container, exchange, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    std::optional<TillReturn> result;
    Notifier closed;
    QObject::connect(dialog, &QDialog::finished, &closed, [&result, d = dialog.data()] { result = d->booked(); });
    QObject::connect(dialog, &QDialog::finished, &closed, &Notifier::changed);
    QObject::connect(dialog, &QObject::destroyed, &closed, &Notifier::changed);
    dialog->open();
    co_await qCoro(&closed, &Notifier::changed);
    std::optional<TillReturn> out = result;
    co_return out;
}

} // namespace pos
