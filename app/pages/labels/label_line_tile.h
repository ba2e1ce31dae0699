#pragma once

#include "pages/labels/label_page_rules.h"

#include <QFrame>
#include <functional>

class QBoxLayout;
class QLabel;
class QToolButton;

namespace pos {

class CopiesField;
class ElidedLabel;

// One line of the label list: the product, where it came from, why it
// cannot print, and its number of labels. Kept per line key, so its copies
// field keeps the focus while the list changes around it.
class LabelLineTile final : public QFrame {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> select;
        std::function<void(int)> setCopies;
        std::function<void()> remove;
    };
    // From this width the text and the controls stand in one row.
    static constexpr int kOneRowFrom = 480;

    LabelLineTile(const LabelEntry& entry, Actions actions, QWidget* parent = nullptr);

    // `source` is the request's title for a request line.
    void present(const LabelEntry& entry, const std::optional<QString>& source, bool selected);
    bool isSelected() const { return m_selected; }
    bool isOneRow() const { return m_oneRow; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange();

    Actions m_actions;
    int m_copies = 1;
    bool m_selected = false;
    bool m_oneRow = true;
    bool m_arranged = false;
    ElidedLabel* m_name;
    QLabel* m_subtitle;
    QLabel* m_source;
    QLabel* m_note;
    QWidget* m_controls;
    QToolButton* m_fewer;
    CopiesField* m_copiesField;
    QToolButton* m_more;
    QToolButton* m_remove;
    QBoxLayout* m_top;
    QBoxLayout* m_second;
};

} // namespace pos
