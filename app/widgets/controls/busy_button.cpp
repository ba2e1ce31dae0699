/*
 * Keeps a button's text, enabled state and spinner timer in step with its busy flag. The circle
 * shows only while busy with an empty busy label; setBusy, setBusyLabel and paintEvent each test
 * this, so a change to the rule must reach all three.
 */
#include "widgets/controls/busy_button.h"

#include <QPainter>
#include <QTimer>

namespace pos {

BusyButton::BusyButton(const QString& label, bool filled, QWidget* parent) :
    QPushButton(label, parent), m_label(label), m_spin(new QTimer(this))
{
    setProperty("role", filled ? "headerPrimary" : "headerSecondary");
    setMinimumHeight(44);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_spin->setInterval(40);
    connect(m_spin, &QTimer::timeout, this, [this] {
        // Thirty degrees every 40 ms makes a full turn in 12 steps, about 480 ms.
        m_angle = (m_angle + 30) % 360;
        update();
    });
}

void BusyButton::setBusy(bool busy)
{
    if (busy == m_busy) {
        return;
    }
    m_busy = busy;
    setEnabled(!busy);
    setText(busy ? m_busyLabel : m_label);
    if (busy && m_busyLabel.isEmpty()) {
        m_spin->start();
    } else {
        m_spin->stop();
    }
}

void BusyButton::setLabel(const QString& label)
{
    m_label = label;
    // While busy the new label is only stored; setBusy(false) shows it.
    if (!m_busy) {
        setText(label);
    }
}

void BusyButton::setBusyLabel(const QString& label)
{
    m_busyLabel = label;
    if (m_busy) {
        setText(label);
        if (label.isEmpty()) {
            m_spin->start();
        } else {
            m_spin->stop();
        }
    }
}

void BusyButton::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    if (!m_busy || !m_busyLabel.isEmpty()) {
        return;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink = palette().color(QPalette::Disabled, QPalette::ButtonText);
    p.setPen(QPen(ink, 2.2, Qt::SolidLine, Qt::RoundCap));
    const QRectF circle(width() / 2.0 - 9, height() / 2.0 - 9, 18, 18);
    // Angles are in sixteenths of a degree and run counter-clockwise, so the minus sign turns the
    // arc clockwise; 270 degrees leave a quarter open.
    p.drawArc(circle, -m_angle * 16, 270 * 16);
}

} // namespace pos
