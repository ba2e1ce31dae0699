#pragma once

#include "hardware/printer/label_size.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QSlider;

namespace pos {

class RangeToggle;
class TextSetting;
class TwoUp;
template <class T>
class DropdownSetting;

// The one editor of a label size, on the rows of the settings cards. It is
// handed the size and reports each accepted edit as a changed copy; the
// caller sets the new size back with setSize. It keeps only what the
// cashier typed and whether the custom fields show.
class LabelSizeFields : public QWidget {
    Q_OBJECT
public:
    using OnChanged = std::function<void(const LabelSize&)>;

    static constexpr double kMinMm = 10;
    static constexpr double kMaxWidthMm = 110;
    static constexpr double kMaxHeightMm = 150;
    // Wider rows than most label printers print.
    static constexpr double kWarnRowMm = 108;

    LabelSizeFields(const LabelSize& size, OnChanged onChanged, QWidget* parent = nullptr);

    void setSize(const LabelSize& size);
    // Starts over on `size` as if first built with it: the custom fields
    // show, filled from it, when it is no preset. For a parent that had no
    // size yet when it built the editor (a set-up still loading).
    void restart(const LabelSize& size);
    const LabelSize& shownSize() const { return m_size; }

    // The dropdown's value: "p<i>" for the first preset of the same
    // width and height, else "custom"; "custom" while the fields show.
    static QString choiceOf(const LabelSize& size, bool custom);
    // "50 × 25 mm".
    static QString presetText(const LabelSize& preset);
    // Typed millimetres ("50,5" reads 50.5), none outside kMinMm..max.
    static std::optional<double> readMm(const QString& text, double max);
    static QString rangeError(double max);
    // The red line under a row wider than kWarnRowMm, none otherwise.
    static std::optional<QString> rowWarning(const LabelSize& size);
    static QString acrossHint(int across);

private:
    void chose(const QString& value);
    void typed(bool width, const QString& text);
    void seedCustomFields();
    void present();

    LabelSize m_size;
    OnChanged m_onChanged;
    bool m_custom = false;

    DropdownSetting<QString>* m_picker = nullptr;
    TwoUp* m_customRow = nullptr;
    TextSetting* m_widthField = nullptr;
    TextSetting* m_heightField = nullptr;
    RangeToggle* m_across = nullptr;
    QLabel* m_acrossHint = nullptr;
    QLabel* m_gapCaption = nullptr;
    QSlider* m_gap = nullptr;
    QLabel* m_gapValue = nullptr;
    QLabel* m_rowWarning = nullptr;
};

} // namespace pos
