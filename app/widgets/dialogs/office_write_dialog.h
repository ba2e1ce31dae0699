#pragma once

#include "features/backoffice/keyed_bo_send.h"
#include "utils/json.h"
#include "widgets/dialogs/app_dialog.h"

#include <QCoroTask>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

namespace pos {

class KeptBoWrites;
class ProviderContainer;

// A dialog whose primary books money, stock or a record at the office
// through one KeyedBoSend. While the write's outcome is unknown the fields
// stay locked (what goes again must be what went), the error line names the
// primary as it reads, and closing asks first. A write left unknown, by a
// close or by the dialog going with its page, is kept (KeptBoWrites) and sent
// again by the sync; the next dialog for the same write opens locked and
// sends it again under its key.
class OfficeWriteDialog : public AppDialog {
    Q_OBJECT
public:
    OfficeWriteDialog(ProviderContainer& container, KeyedBoSend send, const QString& title, const QString& body,
        const QString& primaryLabel, QWidget* parent = nullptr);

    // What the write booked (null when its answer could not be read); also a
    // value (null) when the dialog was closed with the outcome unknown, so
    // the caller reads its records again. None on a plain cancel.
    std::optional<Json> outcome() const;
    bool closedUnknown() const { return m_closedUnknown; }
    bool outcomeUnknown() const { return m_send.outcomeUnknown(); }
    // The change key the next press sends.
    QString changeKey() const { return m_send.key(); }
    // What the cashier reads while the outcome is unknown.
    QString unknownSentence() const;

    // The primary's work, given the dialog's send; the office's answer is
    // followed after every run, even when the dialog is gone by then. The
    // work must not capture the dialog. No work: the primary accepts.
    void setPrimaryWork(std::function<QCoro::Task<void>(KeyedBoSend)> work, std::function<void()> onSuccess = {});

    // Asks first while the outcome is unknown.
    void reject() override;

protected:
    const KeyedBoSend& send() const { return m_send; }
    void setBooked(Json value) { m_booked = std::move(value); }
    // Awaits the booking and keeps what it booked for outcome() while the
    // dialog lives; the booking runs on when it is gone. With a `key`, what
    // is kept is bookedValue(answer, key).
    static QCoro::Task<void> keepBooked(QPointer<OfficeWriteDialog> self, QCoro::Task<Json> booking, const char* key = nullptr);
    QString failureText(const UserError& failure) const override;
    bool event(QEvent* event) override;

private:
    // A press after the write this dialog opened over ended elsewhere: done
    // when it was booked, the form the cashier's again when refused.
    QCoro::Task<void> heldWriteEnded();
    // The write this dialog opened over has moved on elsewhere: followed at
    // once, without waiting for a press.
    void heldWriteMoved();

    ProviderContainer& m_container;
    KeyedBoSend m_send;
    QString m_write;
    std::shared_ptr<KeptBoWrites> m_kept;
    std::optional<Json> m_booked;
    bool m_closedUnknown = false;
    // Opened over a kept write: how many times it had ended then.
    std::optional<int> m_heldSince;
    bool m_bookedElsewhere = false;
};

} // namespace pos
