#pragma once

#include "core/db/tables/kept_office_writes.h"
#include "core/providers/provider_container.h"
#include "utils/json.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <exception>
#include <memory>
#include <optional>

namespace pos {

// One back-office write of a dialog that books money or stock, under an
// idempotency key made when the dialog opened. Its outcome is one of three:
// - booked: any 2xx, even one whose body cannot be read (the answer is then
//   null: read the record again where the screen needs it);
// - refused: a definite refusal (isDefiniteRefusal); nothing was booked, so
//   the next attempt sends the body it is given under a new key;
// - unknown: anything else (no answer, a 5xx, 408, 409, 425, 429). The
//   office may have booked it: the next attempt sends the same body (the
//   first sender's cashier id included) under the same key until the
//   outcome is known, whatever it is given.
// A refused connection after an unknown outcome leaves it unknown: the
// earlier attempt may still have been booked. A 409 "stale" (the record
// changed since the form read it) is a refusal: that body can never be
// booked. Nobody signed in sends nothing and changes nothing. Copies share
// the state; an attempt still on its way when the dialog closes finishes
// without it. A booking's first attempt is kept in the database before it
// goes out (KeptBoWrites), so a restart does not lose its key.
class KeyedBoSend {
public:
    // `pressAgain`: the words of the button that sends it, for the sentence
    // after an unknown outcome.
    KeyedBoSend(QByteArray method, QString path, QString pressAgain = QStringLiteral("Save"));

    // The body goes out as given, without the signed-in cashier's id (a
    // write that names its cashier itself, or needs none).
    KeyedBoSend& withoutCashier();
    // A change of a record rather than a booking: sent again it only sets the
    // same values, so it goes as the signed-in cashier without a key and its
    // outcome is never held unknown; a failure is worded by boError, or as
    // maybe saved when no clear answer came.
    KeyedBoSend& asChange();
    // Sets apart writes to the same address that are not the same (the day
    // a day close is for).
    KeyedBoSend& within(QString scope);
    // A write an earlier run kept unknown, as it went.
    static KeyedBoSend restored(const KeptOfficeWriteRow& row);

    // The answer, null when a booked write's answer could not be read; a
    // failure comes as it came.
    QCoro::Task<Json> send(ProviderContainer& ref, Json body) const;
    // The same, with a failure as a UserFacingException in the cashier's
    // words: a refusal with boError(failure, fallback), an unknown outcome
    // with unknownSentence().
    QCoro::Task<Json> book(ProviderContainer& ref, Json body, QString fallback) const;
    // book() of one press of a form's main button: the form's `problem` (its
    // first failed check) is the cashier's sentence, unless an earlier press
    // may already have been booked, when what went goes again under its key.
    QCoro::Task<Json> bookForm(ProviderContainer& ref, std::optional<QString> problem, Json body, QString fallback) const;

    // How many times an attempt has ended known, booked or refused: a holder
    // that saw another count knows the write it held has ended meanwhile.
    int endings() const;
    // The refusal of the last known ending; none when it was booked.
    std::exception_ptr lastRefusal() const;

    QString method() const { return QString::fromLatin1(m_method); }
    QString path() const { return m_path; }
    QString scope() const { return m_scope; }
    // The body goes out with the signed-in cashier's id.
    bool namesCashier() const { return m_asCashier; }
    QString key() const;
    // The write it makes, "POST /purchases" (and its scope), the same for
    // every copy.
    QString write() const;
    // The last attempt's outcome is unknown: the next one repeats it.
    bool outcomeUnknown() const;
    bool inFlight() const;
    // What the cashier reads while the outcome is unknown.
    QString unknownSentence() const;
    // The same, naming the button that sends it as it reads now.
    QString unknownSentence(const QString& pressAgain) const;
    // The cashier's sentence for a failure of this write, taken after it.
    QString failureSentence(const std::exception_ptr& failure, const QString& fallback) const;

private:
    struct State {
        QString key;
        std::optional<Json> unsettled;
        bool inFlight = false;
        // The last attempt found no connection while the outcome was unknown.
        bool offline = false;
        int endings = 0;
        std::exception_ptr refusal;
    };
    static void end(State& state, std::exception_ptr refusal);
    static QCoro::Task<Json> attempt(ProviderContainer& ref, KeyedBoSend self, Json body);

    QByteArray m_method;
    QString m_path;
    QString m_scope;
    QString m_pressAgain;
    bool m_asCashier = true;
    bool m_change = false;
    std::shared_ptr<State> m_state;
};

// The office refused the body as made from an out-of-date view (409
// "stale"): it can never be booked as it is.
bool isStaleAnswer(const std::exception_ptr& failure);

// What a dialog closes with after a booked write: the answer's "purchase"
// (or whatever object the key names), else the whole answer, so the caller
// always reads again.
Json bookedValue(const Json& answer, const char* key);

} // namespace pos
