#pragma once

#include <QIcon>
#include <QPushButton>

namespace pos {

// A payment method tile, 50 high: the icon over the label, the label's type
// scaled down until it fits the tile's width, so a narrow checkout card
// shows "On account" whole instead of cutting it.
class CheckoutMethodButton final : public QPushButton {
    Q_OBJECT
public:
    CheckoutMethodButton(const QIcon& icon, const QString& label, QWidget* parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    // The type the label is drawn in at the tile's present width.
    QFont labelFont() const;
    // Room for the label across the tile.
    int labelRoom() const;

    // The largest pixel size from `largest` down to `smallest` at which the
    // text fits `room` pixels; `smallest` when none does.
    static int fittedPixelSize(const QString& text, const QFont& font, int room, int largest, int smallest);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QIcon m_icon;
    bool m_selected = false;
};

} // namespace pos
