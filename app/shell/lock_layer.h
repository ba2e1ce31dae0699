#pragma once

#include <QObject>
#include <QPointer>
#include <vector>

class QWidget;

namespace pos {

// The screen lock over the signed-in till. The overlay becomes a window of
// its own laid exactly over `area` and above every open dialog, and the only
// one that takes input: the shell under it and every other window are
// disabled (so their scan listeners read nothing either) until the layer
// goes. Pages, bills and dialogs keep their state; each window gets its
// focus back afterwards. A dialog that opens while locked is covered too.
class LockLayer : public QObject {
    Q_OBJECT
public:
    // `overlay` is taken over: it goes (later, it may be what asked for the
    // unlock) with the layer.
    LockLayer(QWidget* area, QWidget* shell, QWidget* overlay);
    ~LockLayer() override;

    QWidget* overlay() const { return m_overlay; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Held {
        QPointer<QWidget> window;
        QPointer<QWidget> focus;
        bool disabledHere = false;
    };

    Held& hold(QWidget* window);
    void place();
    void bringUp();

    QPointer<QWidget> m_area;
    QPointer<QWidget> m_shell;
    QPointer<QWidget> m_overlay;
    QPointer<QWidget> m_active;
    std::vector<Held> m_held;
    bool m_bringing = false;
};

} // namespace pos
