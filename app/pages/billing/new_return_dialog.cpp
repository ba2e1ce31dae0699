#include "pages/billing/new_return_dialog.h"

#include "theme/text_style.h"
#include "widgets/dialogs/await_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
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
    const auto booked = [](const NewReturnDialog& d) { return d.booked(); };
    QCoro::Task<std::optional<TillReturn>> booking = awaitDialog(new NewReturnDialog(container, exchange, parent), booked);
    std::optional<TillReturn> out = co_await std::move(booking);
    co_return out;
}

} // namespace pos
