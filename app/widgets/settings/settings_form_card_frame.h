#pragma once

#include "models/settings/setting_scope.h"
#include "utils/clock.h"
#include "widgets/cards/app_card.h"

#include <QCoroTask>
#include <functional>
#include <optional>

class QPushButton;
class QScrollArea;
class QWidget;

namespace pos {

class ActionRunner;
class BusyButton;

// The untyped frame of a settings form card: heading, the scrolling fields,
// and either Discard and Save or the read-only notice. The typed card says
// what is dirty, valid and saved.
class SettingsFormCardFrame : public AppCard {
    Q_OBJECT
public:
    struct Frame {
        QString title;
        QString subtitle;
        SettingScope scope = SettingScope::backend;
        std::optional<QString> note;
        bool editable = true;
        // The message bar's time; the system clock when none.
        const Clock* clock = nullptr;
    };

    explicit SettingsFormCardFrame(Frame frame, QWidget* parent = nullptr);
    ~SettingsFormCardFrame() override;

    // Raised each time the fields are made again from the draft.
    int generation() const { return m_generation; }
    bool isSaving() const;
    bool showsErrors() const { return m_showErrors; }

    static QString readOnlyText(const std::optional<QString>& note);
    static constexpr std::chrono::milliseconds messageFor{4000};

protected:
    virtual bool isDirty() const = 0;
    virtual bool draftValid() = 0;
    // The store of the draft as it is now, holding no widget.
    virtual std::function<QCoro::Task<void>()> saving() = 0;
    virtual void resetDraft() = 0;
    // The store of the draft succeeded.
    virtual void saved() = 0;
    virtual QWidget* makeFields() = 0;
    // The draft's messages changed (shown or hidden); fields follow them.
    virtual void tellFields() = 0;

    // The frame's part of the typed card's work.
    void remakeFields();
    void refreshButtons();
    void setShowErrors(bool on);

    void save();
    void discard();

private:
    Frame m_frame;
    bool m_showErrors = false;
    int m_generation = 0;
    QScrollArea* m_scroll = nullptr;
    QPushButton* m_discard = nullptr;
    BusyButton* m_save = nullptr;
    ActionRunner* m_runner = nullptr;
};

} // namespace pos
