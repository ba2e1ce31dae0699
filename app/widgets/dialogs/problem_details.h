#pragma once

#include <QWidget>

class QFrame;
class QTextEdit;
class QToolButton;

namespace pos {

// A fold with the technical detail of a failure, which the cashier can
// copy and pass on. "Copied" stays for as long as this fold lives.
class ProblemDetails : public QWidget {
    Q_OBJECT
public:
    explicit ProblemDetails(const QString& detail, QWidget* parent = nullptr);

    bool isExpanded() const { return m_expanded; }
    bool isCopied() const { return m_copied; }

    static constexpr int maxBoxHeight = 180;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void toggle();
    void copy();
    void refresh();
    void fitBox();

    QString m_detail;
    bool m_expanded = false;
    bool m_copied = false;
    QToolButton* m_toggle;
    QToolButton* m_copy;
    QFrame* m_box;
    QTextEdit* m_text;
};

} // namespace pos
