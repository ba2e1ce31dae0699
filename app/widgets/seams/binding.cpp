#include "widgets/seams/binding.h"

namespace pos {

Binding::Binding(QObject* owner) : QObject(owner) { }

Binding::~Binding()
{
    // Cut the callbacks before anything held goes, in case its going
    // announces a change.
    for (const auto& c : m_connections) {
        QObject::disconnect(c);
    }
    while (!m_held.empty()) {
        m_held.pop_back();
    }
}

void Binding::hold(std::shared_ptr<void> keep) { m_held.push_back(std::move(keep)); }

void Binding::track(QMetaObject::Connection connection) { m_connections.push_back(std::move(connection)); }

} // namespace pos
