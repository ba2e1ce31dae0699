/*
 * Edits a label size through a preset list, two typed measurements, a per-row toggle and a gap
 * slider. The handlers do not store a new size: they pass a changed copy to m_onChanged, and the
 * owner's call to setSize brings it back to be drawn by present(). Only m_custom is changed
 * directly by a choice in the list. present() leaves the typed texts alone, so a size coming back
 * does not rewrite a field under the cursor; seedCustomFields() is what refills them.
 */
#include "widgets/form/label_size_fields.h"

#include "theme/app_colors.h"
#include "theme/text_style.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/range_toggle.h"
#include "widgets/settings/dropdown_setting.h"
#include "widgets/settings/text_setting.h"
#include "widgets/settings/two_up.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace pos {

namespace {

const QString kCustomChoice = QStringLiteral("custom");

QLabel* sizeFieldsCaption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    AppTextStyles::label().applyTo(label);
    return label;
}

QLabel* sizeFieldsNote(QWidget* parent, const QColor& colour)
{
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    AppTextStyles::caption().withSize(12).withColor(colour).applyTo(label);
    return label;
}

} // namespace

QString LabelSizeFields::choiceOf(const LabelSize& size, bool custom)
{
    // The flag wins over the measurements, so typing a preset's exact size does not make the list
    // name that preset while the fields are open.
    if (custom) {
        return kCustomChoice;
    }
    const QList<LabelSize> presets = LabelSize::presets();
    for (int i = 0; i < presets.size(); ++i) {
        if (presets[i].sameLabel(size)) {
            // The key is the position in presets(); chose() turns it back into an index, so both
            // rely on the same order.
            return QStringLiteral("p%1").arg(i);
        }
    }
    return kCustomChoice;
}

QString LabelSizeFields::presetText(const LabelSize& preset)
{
    return labelMmText(preset.widthMm) + QStringLiteral(" × ") + labelMmText(preset.heightMm) + QStringLiteral(" mm");
}

std::optional<double> LabelSizeFields::readMm(const QString& text, double max)
{
    QString cleaned = text.trimmed();
    // A comma is read as a decimal point, not a thousands mark: "1,000.5" becomes "1.000.5" and is
    // refused.
    cleaned.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = cleaned.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < kMinMm || value > max) {
        return std::nullopt;
    }
    return value;
}

QString LabelSizeFields::rangeError(double max)
{
    return QStringLiteral("Enter mm between %1 and %2.").arg(labelMmText(kMinMm), labelMmText(max));
}

std::optional<QString> LabelSizeFields::rowWarning(const LabelSize& size)
{
    const double row = size.rowWidthMm();
    // A row of exactly 108 mm gives no warning, 108.5 does. The warning does not stop the size
    // from being reported.
    if (row <= kWarnRowMm) {
        return std::nullopt;
    }
    return QStringLiteral("The row is %1 mm wide: more than most label printers print (104 to 108 mm). Check the measurements.")
        .arg(labelMmText(row));
}

QString LabelSizeFields::acrossHint(int across)
{
    return across > 1 ? QStringLiteral("A roll with two labels next to each other. The size above is ONE of them.")
                      : QStringLiteral("Most rolls have one label in each row.");
}

LabelSizeFields::LabelSizeFields(const LabelSize& size, OnChanged onChanged, QWidget* parent) :
    QWidget(parent), m_size(size), m_onChanged(std::move(onChanged)), m_custom(!size.isPreset())
{
    setObjectName(QStringLiteral("labelSizeFields"));
    auto* column = bareColumn(this, 12);

    std::vector<DropdownSetting<QString>::Option> options;
    const QList<LabelSize> presets = LabelSize::presets();
    for (int i = 0; i < presets.size(); ++i) {
        // These keys must match the ones choiceOf() builds, or the list could not find its current
        // entry.
        options.emplace_back(QStringLiteral("p%1").arg(i), presetText(presets[i]));
    }
    options.emplace_back(kCustomChoice, QStringLiteral("Custom size (type your own)"));
    m_picker = new DropdownSetting<QString>(
        QStringLiteral("Label size"), choiceOf(m_size, m_custom), std::move(options), [this](const QString& v) { chose(v); },
        {.hint = QStringLiteral("Not selected"),
            .help = QStringLiteral("Measure ONE label with a ruler, not the backing paper: the width goes across the roll, the "
                                   "height from the top of one label to the top of the next, less the gap.")},
        this);
    m_picker->setObjectName(QStringLiteral("labelSizePicker"));
    column->addWidget(m_picker);

    // Seeded once when they first show; afterwards they keep what was typed.
    const QString width = m_custom ? labelMmText(m_size.widthMm) : QString();
    const QString height = m_custom ? labelMmText(m_size.heightMm) : QString();
    m_widthField = new TextSetting(
        QStringLiteral("Width of one label (mm)"), width, [this](const QString& t) { typed(true, t); }, this);
    m_widthField->setObjectName(QStringLiteral("label-width"));
    m_heightField = new TextSetting(
        QStringLiteral("Height of one label (mm)"), height, [this](const QString& t) { typed(false, t); }, this);
    m_heightField->setObjectName(QStringLiteral("label-height"));
    m_customRow = new TwoUp(m_widthField, m_heightField, this);
    m_customRow->setObjectName(QStringLiteral("labelCustomSize"));
    column->addWidget(m_customRow);

    column->addWidget(sizeFieldsCaption(QStringLiteral("Labels in each row"), this));
    m_across = new RangeToggle(
        {QStringLiteral("One per row"), QStringLiteral("Two side by side")}, m_size.across > 1 ? 1 : 0,
        [this](int index) { m_onChanged(m_size.copyWith(std::nullopt, std::nullopt, index + 1)); }, this);
    m_across->setObjectName(QStringLiteral("labelAcross"));
    column->addWidget(m_across, 0, Qt::AlignLeft);
    m_acrossHint = sizeFieldsNote(this, AppColors::secondaryText());
    column->addWidget(m_acrossHint);

    m_gapCaption = sizeFieldsCaption(QString(), this);
    column->addWidget(m_gapCaption);
    auto* gapRow = new QHBoxLayout();
    m_gap = new QSlider(Qt::Horizontal, this);
    m_gap->setObjectName(QStringLiteral("labelGap"));
    m_gap->setRange(0, 20); // half millimetres
    m_gapValue = new QLabel(this);
    AppTextStyles::body().applyTo(m_gapValue);
    gapRow->addWidget(m_gap, 1);
    gapRow->addWidget(m_gapValue);
    column->addLayout(gapRow);
    connect(m_gap, &QSlider::valueChanged, this, [this](int half) {
        // The slider moves in whole steps of half a millimetre: 5 is 2.5 mm, and the end at 20 is
        // 10 mm.
        const double gap = half / 2.0;
        if (gap != m_size.acrossGapMm) {
            m_onChanged(m_size.copyWith(std::nullopt, std::nullopt, std::nullopt, gap));
        }
    });

    m_rowWarning = sizeFieldsNote(this, AppColors::negative());
    m_rowWarning->setObjectName(QStringLiteral("labelRowWarning"));
    column->addWidget(m_rowWarning);
    // Comes last because it uses all the controls built above.
    present();
}

void LabelSizeFields::setSize(const LabelSize& size)
{
    // m_custom stays as it is, so a typed size that equals a preset does not close the custom
    // fields.
    m_size = size;
    present();
}

void LabelSizeFields::restart(const LabelSize& size)
{
    m_size = size;
    // Must be set before seeding, which fills the fields or empties them according to this flag.
    m_custom = !size.isPreset();
    seedCustomFields();
    present();
}

void LabelSizeFields::seedCustomFields()
{
    for (auto [field, mm] : {std::pair{m_widthField, m_size.widthMm}, std::pair{m_heightField, m_size.heightMm}}) {
        // Signals are blocked so that filling a field is not taken for typing; in typed() an empty
        // text would raise the range error.
        const QSignalBlocker quiet(field->edit());
        static_cast<QLineEdit*>(field->edit())->setText(m_custom ? labelMmText(mm) : QString());
        // Any error belonged to the text just replaced.
        field->setError(std::nullopt);
    }
}

void LabelSizeFields::chose(const QString& value)
{
    if (value == kCustomChoice) {
        // Picking custom changes no measurement, so nothing is reported. The fields are seeded
        // only on the switch; picking custom again keeps what was typed.
        if (!m_custom) {
            m_custom = true;
            seedCustomFields();
        }
        present();
        return;
    }
    // "p3" gives index 3; an index outside the list is ignored.
    const int index = value.mid(1).toInt();
    const QList<LabelSize> presets = LabelSize::presets();
    if (index < 0 || index >= presets.size()) {
        return;
    }
    // Cleared before the callback, because the owner may call setSize from inside it and present()
    // must then already hide the fields. Until the new size comes back, the controls still show
    // the old one.
    m_custom = false;
    present();
    // Only width and height come from the preset; labels per row and gap are kept.
    m_onChanged(m_size.copyWith(presets[index].widthMm, presets[index].heightMm));
}

void LabelSizeFields::typed(bool width, const QString& text)
{
    const double max = width ? kMaxWidthMm : kMaxHeightMm;
    TextSetting* field = width ? m_widthField : m_heightField;
    const std::optional<double> mm = readMm(text, max);
    // Refused text stays in its field and the last accepted size stands. Typing "50" passes
    // through "5", which shows the error until the second digit clears it.
    if (!mm) {
        field->setError(rangeError(max));
        return;
    }
    field->setError(std::nullopt);
    m_onChanged(width ? m_size.copyWith(*mm) : m_size.copyWith(std::nullopt, *mm));
}

void LabelSizeFields::present()
{
    m_picker->setValue(choiceOf(m_size, m_custom));
    m_customRow->setVisible(m_custom);
    m_across->setSelected(m_size.across > 1 ? 1 : 0);
    m_acrossHint->setText(acrossHint(m_size.across));
    // The gap has a meaning only between two labels, so its three controls show and hide together.
    const bool two = m_size.across > 1;
    const QString gapText = labelMmText(m_size.acrossGapMm) + QStringLiteral(" mm");
    m_gapCaption->setText(QStringLiteral("Space between the two labels: ") + gapText);
    m_gapCaption->setVisible(two);
    m_gap->setVisible(two);
    m_gapValue->setVisible(two);
    m_gapValue->setText(gapText);
    {
        // Blocked because the slider rounds: a gap of 2.3 mm lands on step 5, and the signal would
        // report 2.5 mm as an edit. The text beside it is taken from the size and still shows the
        // real gap.
        const QSignalBlocker quiet(m_gap);
        // A gap outside 0 to 10 mm is held at the slider's nearest end; m_size itself is not
        // changed.
        m_gap->setValue(int(std::lround(std::clamp(m_size.acrossGapMm, 0.0, 10.0) * 2)));
    }
    const std::optional<QString> warning = rowWarning(m_size);
    m_rowWarning->setText(warning.value_or(QString()));
    m_rowWarning->setVisible(warning.has_value());
}

} // namespace pos
