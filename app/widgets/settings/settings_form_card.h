#pragma once

#include "widgets/settings/draft_scope.h"
#include "widgets/settings/settings_form_card_frame.h"

#include <memory>

namespace pos {

// A card that edits a draft copy of one settings part and saves it through
// `onSave`. Dirty while the draft differs from `value`; messages show only
// after the first save attempt and then follow every edit. A new `value`
// from outside is taken only while nothing is unsaved.
template <class T>
class SettingsFormCard : public SettingsFormCardFrame {
public:
    // The frame's heading and look, and the part it edits.
    struct Params : Frame {
        T value;
        std::function<FieldErrors(const T&)> validate;
        std::function<QCoro::Task<void>(T)> onSave;
        std::function<QWidget*(DraftScope<T>&)> builder;
    };

    explicit SettingsFormCard(Params params, QWidget* parent = nullptr) :
        SettingsFormCardFrame(static_cast<const Frame&>(params), parent),
        m_value(params.value),
        m_validate(std::move(params.validate)),
        m_onSave(std::move(params.onSave)),
        m_builder(std::move(params.builder)),
        m_editable(params.editable)
    {
        m_draft = std::move(params.value);
        remakeFields();
    }

    const T& value() const { return m_value; }
    const T& draft() const { return m_draft; }

    // The stored part changed (a save, new branch details).
    void setValue(T next)
    {
        if (next == m_value) {
            return;
        }
        const bool unsaved = !(m_draft == m_value);
        m_value = std::move(next);
        if (!unsaved) {
            m_draft = m_value;
            remakeFields();
        } else {
            refreshButtons();
        }
    }

protected:
    bool isDirty() const override { return !(m_draft == m_value); }
    bool draftValid() override { return !m_validate || m_validate(m_draft).isEmpty(); }
    std::function<QCoro::Task<void>()> saving() override
    {
        m_sent = m_draft;
        return [onSave = m_onSave, draft = m_draft]() -> QCoro::Task<void> { return onSave(draft); };
    }
    void saved() override
    {
        // What was saved is stored: the value published for it may differ
        // in what others own (branch details that came meanwhile), and the
        // draft takes it rather than stay dirty. Edits made since stay.
        const bool unchanged = m_sent && m_draft == *m_sent;
        m_sent.reset();
        if (unchanged && !(m_draft == m_value)) {
            m_draft = m_value;
            remakeFields();
        }
    }
    void resetDraft() override { m_draft = m_value; }
    QWidget* makeFields() override
    {
        m_scope = std::make_unique<DraftScope<T>>();
        m_scope->m_value = m_draft;
        m_scope->m_readOnly = !m_editable;
        m_scope->m_errors = errorsNow();
        m_scope->m_onUpdate = [this] {
            m_draft = m_scope->m_value;
            m_scope->m_errors = errorsNow();
            m_scope->tell();
            refreshButtons();
        };
        QWidget* fields = m_builder ? m_builder(*m_scope) : new QWidget;
        return fields;
    }
    void tellFields() override
    {
        if (m_scope) {
            m_scope->m_errors = errorsNow();
            m_scope->tell();
        }
    }

private:
    FieldErrors errorsNow() const { return showsErrors() && m_validate ? m_validate(m_draft) : FieldErrors{}; }

    T m_value;
    T m_draft;
    std::function<FieldErrors(const T&)> m_validate;
    std::function<QCoro::Task<void>(T)> m_onSave;
    std::function<QWidget*(DraftScope<T>&)> m_builder;
    bool m_editable;
    std::unique_ptr<DraftScope<T>> m_scope;
    std::optional<T> m_sent;
};

} // namespace pos
