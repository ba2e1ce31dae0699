#pragma once

#include <QPushButton>

class QTimer;

namespace pos {

// A full-width button of the sign-in screens that shows a small turning
// circle instead of its label while its action runs, and is disabled then.
class BusyButton : public QPushButton {
    Q_OBJECT
public:
    // filled: the brand-coloured primary look; else outlined.
    BusyButton(const QString& label, bool filled, QWidget* parent = nullptr);

    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    void setLabel(const QString& label);
    // The label it shows when not busy.
    QString label() const { return m_label; }
    // A text to show while busy ("Booking…") instead of the turning circle.
    void setBusyLabel(const QString& label);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_label;
    QString m_busyLabel;
    bool m_busy = false;
    int m_angle = 0;
    QTimer* m_spin;
};

} // namespace pos
