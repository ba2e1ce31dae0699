#pragma once

// Holds a faked piece of work until the test opens it:
//     co_await qCoro(&gate, &SignalGate::opened);   // in the fake
//     emit gate.opened();                            // in the test

#include <QObject>

namespace pos::test {

class SignalGate : public QObject {
    Q_OBJECT
signals:
    void opened();
};

} // namespace pos::test
