#pragma once

#include "models/settings/field_errors.h"

#include <functional>
#include <optional>
#include <vector>

namespace pos {

template <class T>
class SettingsFormCard;

// What a settings card gives the builder of its fields: the draft, a way to
// replace it, whether the card is read-only, and the messages of the draft
// (none before the first save attempt). Fields that show a message or follow
// the draft register with follow(), called after every change.
template <class T>
class DraftScope {
public:
    const T& value() const { return m_value; }
    void update(T next)
    {
        m_value = std::move(next);
        if (m_onUpdate) {
            m_onUpdate();
        }
    }
    bool readOnly() const { return m_readOnly; }
    const FieldErrors& errors() const { return m_errors; }
    std::optional<QString> error(const QString& key) const { return m_errors.value(key); }

    void follow(std::function<void(const DraftScope&)> onChange)
    {
        onChange(*this);
        m_followers.push_back(std::move(onChange));
    }

private:
    friend class SettingsFormCard<T>;

    void tell() const
    {
        for (const auto& f : m_followers) {
            f(*this);
        }
    }

    T m_value;
    bool m_readOnly = false;
    FieldErrors m_errors;
    std::function<void()> m_onUpdate;
    std::vector<std::function<void(const DraftScope&)>> m_followers;
};

} // namespace pos
