#pragma once

#include <QObject>

namespace pos {

// A state holder: screens read state() and listen to changed(); only the
// holder's own methods replace the state.
class Notifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void changed();
};

template <class S>
class StateNotifier : public Notifier {
public:
    explicit StateNotifier(S initial = {}, QObject* parent = nullptr) : Notifier(parent), m_state(std::move(initial)) { }
    const S& state() const { return m_state; }

protected:
    void setState(S next)
    {
        m_state = std::move(next);
        emit changed();
    }

private:
    S m_state;
};

} // namespace pos
