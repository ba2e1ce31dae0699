#include "widgets/dialogs/office_write_dialog.h"

#include "features/backoffice/back_office_kit.h"
#include "features/backoffice/kept_bo_writes.h"
#include "utils/user_facing_exception.h"
#include "widgets/controls/busy_button.h"
#include "widgets/seams/user_error.h"

#include <QEvent>

namespace pos {

namespace {

// Runs one press of the primary and keeps the send while its outcome is
// unknown, whether or not the dialog is still there to see it.
QCoro::Task<void> followOfficeWrite(std::function<QCoro::Task<void>(KeyedBoSend)> work, KeyedBoSend send,
    std::shared_ptr<KeptBoWrites> kept, QString write, QString unknown)
{
    if (send.inFlight()) {
        // A dialog gone meanwhile sent it and its answer is still to come.
        throw UserFacingException(unknown);
    }
    std::exception_ptr failure;
    try {
        QCoro::Task<void> working = work(send);
        // On its way now: kept before the answer, in case the dialog goes.
        kept->follow(write, send);
        co_await std::move(working);
    } catch (...) {
        failure = std::current_exception();
    }
    kept->follow(write, send);
    if (failure) {
        std::rethrow_exception(failure);
    }
}

} // namespace

OfficeWriteDialog::OfficeWriteDialog(ProviderContainer& container, KeyedBoSend send, const QString& title, const QString& body,
    const QString& primaryLabel, QWidget* parent) :
    AppDialog(title, body, primaryLabel, parent),
    m_container(container),
    m_send(std::move(send)),
    m_write(m_send.write()),
    m_kept(container.read(keptBoWritesProvider))
{
    // A write an earlier dialog left unknown goes first, as it went.
    if (const std::optional<KeyedBoSend> kept = m_kept->kept(m_write)) {
        m_send = *kept;
        m_heldSince = m_send.endings();
        connect(m_kept.get(), &KeptBoWrites::followed, this, [this](const QString& write) {
            if (write == m_write) {
                heldWriteMoved();
            }
        });
    }
    holdInputsWhile([send = m_send] { return send.outcomeUnknown() || send.inFlight(); });
}

std::optional<Json> OfficeWriteDialog::outcome() const { return m_closedUnknown ? std::optional<Json>(Json()) : m_booked; }

QString OfficeWriteDialog::unknownSentence() const { return m_send.unknownSentence(primaryButton()->label()); }

void OfficeWriteDialog::setPrimaryWork(std::function<QCoro::Task<void>(KeyedBoSend)> work, std::function<void()> onSuccess)
{
    if (!work) {
        AppDialog::setPrimaryWork({}, std::move(onSuccess));
        return;
    }
    AppDialog::setPrimaryWork(
        [work = std::move(work), send = m_send, kept = m_kept, write = m_write, self = QPointer<OfficeWriteDialog>(this)] {
            if (self && self->m_heldSince) {
                // What the fields show was never what went: a write held
                // from an earlier dialog that has ended since sends nothing.
                if (*self->m_heldSince != send.endings()) {
                    return self->heldWriteEnded();
                }
                // Sent again from here, it is this dialog's own to follow.
                if (!send.inFlight()) {
                    self->m_heldSince.reset();
                }
            }
            return followOfficeWrite(work, send, kept, write, self ? self->unknownSentence() : send.unknownSentence());
        },
        [this, onSuccess = std::move(onSuccess)] {
            if (m_bookedElsewhere) {
                // Nothing of it is here to show: closed as after an unknown
                // outcome, so the caller reads its records again.
                m_closedUnknown = true;
                accept();
            } else if (onSuccess) {
                onSuccess();
            } else {
                accept();
            }
        });
}

QCoro::Task<void> OfficeWriteDialog::heldWriteEnded()
{
    m_heldSince.reset();
    if (const std::exception_ptr refusal = m_send.lastRefusal()) {
        throw UserFacingException(boError(refusal));
    }
    m_bookedElsewhere = true;
    co_return;
}

void OfficeWriteDialog::heldWriteMoved()
{
    if (isBusy() || !m_heldSince || *m_heldSince == m_send.endings()) {
        // Still this dialog's to press, or its own run follows it.
        followLock();
        return;
    }
    m_heldSince.reset();
    if (const std::exception_ptr refusal = m_send.lastRefusal()) {
        // Nothing of it was booked: the form is the cashier's again.
        setError(boError(refusal));
        followLock();
        return;
    }
    // Booked meanwhile: nothing of it is here to show, so the dialog closes
    // and the caller reads its records again.
    m_closedUnknown = true;
    accept();
}

QCoro::Task<void> OfficeWriteDialog::keepBooked(QPointer<OfficeWriteDialog> self, QCoro::Task<Json> booking, const char* key)
{
    const Json answer = co_await std::move(booking);
    if (self) {
        self->setBooked(key ? bookedValue(answer, key) : answer);
    }
}

QString OfficeWriteDialog::failureText(const UserError& failure) const
{
    return outcomeUnknown() ? unknownSentence() : AppDialog::failureText(failure);
}

bool OfficeWriteDialog::event(QEvent* event)
{
    // Opened over a kept write: said at once, with the button as it reads.
    if (event->type() == QEvent::Show && (outcomeUnknown() || m_send.inFlight()) && error().isEmpty()) {
        setError(unknownSentence());
    }
    return AppDialog::event(event);
}

void OfficeWriteDialog::reject()
{
    if (isBusy() || !(outcomeUnknown() || m_send.inFlight())) {
        AppDialog::reject();
        return;
    }
    askBeforeClosing(QStringLiteral("Close without the office's answer?"),
        QStringLiteral("The office may already have this. The till keeps it and sends it again, with the same reference, "
                       "until the office answers; the page reads it again from the office meanwhile."),
        [this] {
            m_closedUnknown = true;
            AppDialog::reject();
        });
}

} // namespace pos
