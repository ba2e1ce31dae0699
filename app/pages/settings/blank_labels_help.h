#pragma once

#include <QWidget>

class QToolButton;
class QVBoxLayout;

namespace pos {

// The fold-out checklist under the label printer card's buttons for labels
// that come out blank. Folded at first; it keeps its fold when the
// connection changes.
class BlankLabelsHelp : public QWidget {
    Q_OBJECT
public:
    explicit BlankLabelsHelp(bool direct, QWidget* parent = nullptr);

    void setDirect(bool direct);
    bool isExpanded() const { return m_expanded; }

private:
    void present();

    bool m_direct;
    bool m_expanded = false;
    QToolButton* m_toggle;
    QWidget* m_points = nullptr;
    QVBoxLayout* m_column;
};

} // namespace pos
