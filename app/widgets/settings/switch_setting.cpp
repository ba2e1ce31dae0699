/*
 * Lays out a settings row and paints its switch by hand. The switch is a checkable button whose
 * checked state is the only copy of the value: value() reads it, and a press flips it and emits
 * toggled, which the row passes to onChanged. setValue blocks that signal, so a value set from
 * outside does not come back as an edit.
 */
#include "widgets/settings/switch_setting.h"

#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/brand_x.h"
#include "theme/text_style.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace pos {

namespace {

// A pill with a round knob, in the brand colour when on.
class SettingSwitchKnob final : public QAbstractButton {
    Q_OBJECT
public:
    explicit SettingSwitchKnob(QWidget* parent) : QAbstractButton(parent)
    {
        setCheckable(true);
        setFixedSize(44, 24);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor on = BrandX::brand(this).primary;
        QColor track = isChecked() ? on : AppColors::border();
        if (!isEnabled()) {
            track = AppColors::withAlpha(track, 0.5);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(track);
        p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        p.setBrush(AppColors::card());
        // At the fixed 44 by 24 size the knob is 24 - 6 = 18 across with 3 around it: x is 3 when
        // off and 44 - 18 - 3 = 23 when on.
        const double d = height() - 6;
        const double x = isChecked() ? width() - d - 3 : 3;
        p.drawEllipse(QRectF(x, 3, d, d));
    }
};

} // namespace

SwitchSetting::SwitchSetting(const QString& title, const QString& subtitle, bool value, std::function<void(bool)> onChanged,
    const QIcon& icon, bool enabled, QWidget* parent) :
    QWidget(parent), m_toggle(new SettingSwitchKnob(this))
{
    setObjectName(QStringLiteral("switchSetting"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 6, 0, 6);
    row->setSpacing(12);
    if (!icon.isNull()) {
        auto* iconLabel = new QLabel(this);
        followBrand(iconLabel, [iconLabel, icon](const BrandColors& b) { iconLabel->setPixmap(tinted(icon, b.primary, 22)); });
        row->addWidget(iconLabel, 0, Qt::AlignTop);
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* titleLabel = new QLabel(title, this);
    titleLabel->setWordWrap(true);
    TextStyle titleStyle = AppTextStyles::bodyStrong().withSize(15);
    titleStyle.weight = 600;
    titleStyle.applyTo(titleLabel);
    texts->addWidget(titleLabel);
    m_subtitle = new QLabel(subtitle, this);
    m_subtitle->setObjectName(QStringLiteral("switchSettingSubtitle"));
    m_subtitle->setWordWrap(true);
    AppTextStyles::muted().withSize(13).applyTo(m_subtitle);
    // A hidden label takes no room in the layout, so a row without a subtitle does not keep an
    // empty line.
    m_subtitle->setVisible(!subtitle.isEmpty());
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
    m_toggle->setObjectName(QStringLiteral("switchSettingToggle"));
    // Set before toggled is connected, so building a row that starts on does not call onChanged.
    m_toggle->setChecked(value);
    m_toggle->setEnabled(enabled);
    row->addWidget(m_toggle, 0, Qt::AlignVCenter);
    connect(m_toggle, &QAbstractButton::toggled, this, [this, onChanged](bool on) {
        // A disabled button ignores mouse and keys, but code can still flip it through toggle(),
        // and that emits toggled as well. This test keeps such a change from being reported.
        if (onChanged && m_toggle->isEnabled()) {
            onChanged(on);
        }
    });
}

void SwitchSetting::setValue(bool on)
{
    const QSignalBlocker quiet(m_toggle);
    m_toggle->setChecked(on);
    m_toggle->update();
}

bool SwitchSetting::value() const { return m_toggle->isChecked(); }

void SwitchSetting::setSubtitle(const QString& subtitle)
{
    m_subtitle->setText(subtitle);
    m_subtitle->setVisible(!subtitle.isEmpty());
}

QString SwitchSetting::subtitle() const { return m_subtitle->text(); }

} // namespace pos

#include "switch_setting.moc"
