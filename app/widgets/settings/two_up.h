#pragma once

#include <QWidget>

class QBoxLayout;

namespace pos {

// Two fields side by side with 16 between when there is room, else one above
// the other with 18 between. Chosen again on every resize.
class TwoUp : public QWidget {
    Q_OBJECT
public:
    TwoUp(QWidget* left, QWidget* right, QWidget* parent = nullptr);

    static constexpr int sideBySideFrom = 520;
    static bool sideBySide(int width) { return width >= sideBySideFrom; }
    bool isSideBySide() const { return m_wide; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(bool wide);

    QBoxLayout* m_layout;
    bool m_wide = true;
};

} // namespace pos
