#pragma once

#include <utility>

namespace pos {

// A form's working copy of a value beside the value it started from (or was
// last saved as). Dirty while the two differ, so typing a field back to what
// it was makes the form clean again.
template <class T>
class Draft {
public:
    explicit Draft(T saved = T{}) : m_saved(saved), m_value(std::move(saved)) { }

    const T& value() const { return m_value; }
    const T& saved() const { return m_saved; }
    bool isDirty() const { return !(m_value == m_saved); }

    void set(T value) { m_value = std::move(value); }
    // Changes one part of the working copy: draft.edit([](Form& f) { f.name = "x"; }).
    template <class F>
    void edit(F&& change)
    {
        change(m_value);
    }
    // What was saved becomes the new starting point.
    void markSaved() { m_saved = m_value; }
    void markSaved(T saved)
    {
        m_saved = saved;
        m_value = std::move(saved);
    }
    // Throws the edits away.
    void revert() { m_value = m_saved; }

private:
    T m_saved;
    T m_value;
};

} // namespace pos
