#pragma once

#include "models/tone.h"

#include <QFrame>

namespace pos {

// A box washed in a tone, with a border of the same ink: notes, banners and
// callouts that carry a status look. Children are laid out inside as in any
// QFrame.
class TintedFrame : public QFrame {
    Q_OBJECT
public:
    explicit TintedFrame(Tone tone, QWidget* parent = nullptr);

    Tone tone() const { return m_tone; }
    void setTone(Tone tone);
    // The ink of the tone in this widget's brand: for the text and icons inside.
    QColor ink() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Tone m_tone;
};

} // namespace pos
