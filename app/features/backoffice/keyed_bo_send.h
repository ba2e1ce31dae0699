#pragma once

#include "core/providers/provider_container.h"
#include "utils/json.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>

namespace pos {

// One back-office write of a dialog, sent with boSend as the signed-in
// cashier under an idempotency key made when the dialog opened. After an
// unknown outcome (no connection, a time-out, a 5xx, an answer that could
// not be read) the backend may have booked it: the next attempt sends the
// same key and the same body, and the form should no longer change. After a
// definite refusal (a 4xx) nothing was booked: the next attempt sends the
// body it is given under a new key. Nobody signed in sends nothing and
// changes nothing. Copies share the state; an attempt still on its way when
// the dialog closes finishes without it.
class KeyedBoSend {
public:
    KeyedBoSend(QByteArray method, QString path);

    // The answer object; a failure comes as it came.
    QCoro::Task<Json> send(ProviderContainer& ref, Json body);

    QString key() const;
    // The last attempt's outcome is unknown: the next one repeats it.
    bool outcomeUnknown() const;

private:
    struct State {
        QString key;
        std::optional<Json> unsettled;
    };
    static QCoro::Task<Json> attempt(
        ProviderContainer& ref, QByteArray method, QString path, std::shared_ptr<State> state, Json body);

    QByteArray m_method;
    QString m_path;
    std::shared_ptr<State> m_state;
};

// What a dialog closes with after a booked write: the answer's "purchase"
// (or whatever object the key names), else the whole answer, so the caller
// always reads again.
Json bookedValue(const Json& answer, const char* key);

} // namespace pos
