#pragma once

#include <QLabel>
#include <optional>

namespace pos {

// The error line under a form or a control: one red sentence, or nothing at
// all (no space) when there is no message.
class FormError : public QLabel {
    Q_OBJECT
public:
    explicit FormError(QWidget* parent = nullptr);
    FormError(const QString& objectName, QWidget* parent);

    void setMessage(const std::optional<QString>& message);
    std::optional<QString> message() const { return m_message; }

    // Space above the sentence; 10 under a field, 0 where the layout already
    // spaces its rows.
    void setGap(int gap);
    // A line that keeps its room while empty, so a screen does not jump when
    // a message comes and goes.
    void setHoldsRoom(bool holds);

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();

    std::optional<QString> m_message;
    bool m_holdsRoom = false;
};

} // namespace pos
