#pragma once

#include "core/api/backend_api.h"
#include "utils/json.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

namespace pos {

// One back-office write (a form's save) that the cashier may try again.
// After an unknown outcome (no connection, a time-out, a 5xx) the backend
// may have booked it, so the next attempt repeats the same idempotency key
// and the same body, and the backend answers from what it booked. After a
// definite refusal (a 4xx) nothing was booked: the next attempt sends the
// body it is given under a new key, so a corrected form is not answered
// with the old error. A copy shares the attempt's state; an attempt still on
// its way when the form closes finishes without it.
class KeyedSend {
public:
    KeyedSend(BackendApi& api, QByteArray method, QString path);

    // Sends `body`, or after an unknown outcome the body sent then. The
    // answer is backOffice's; a failure comes as it came.
    QCoro::Task<std::optional<Json>> send(Json body);

    // The key the next attempt goes out with.
    QString key() const;
    // The last attempt's outcome is unknown: the next one repeats it.
    bool outcomeUnknown() const;

private:
    struct State {
        QString key;
        std::optional<Json> unsettled;
    };
    static QCoro::Task<std::optional<Json>> attempt(
        BackendApi& api, QByteArray method, QString path, std::shared_ptr<State> state, Json body);

    BackendApi& m_api;
    QByteArray m_method;
    QString m_path;
    std::shared_ptr<State> m_state;
};

} // namespace pos
