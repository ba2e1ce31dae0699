/*
 * Shows a logo and a name centred in a row, filled by direct setter calls or from the stored
 * terminal configuration. The container constructor builds the plain widget first and then binds
 * to the configuration state, where each state holding a value sets both name and logo. The setter
 * for the logo also resizes the gap beside it.
 */
#include "widgets/brand_header.h"

#include "core/db/terminal_config_provider.h"
#include "theme/brand_x.h"
#include "theme/text_style.h"
#include "widgets/binding.h"
#include "widgets/elided_label.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace pos {

namespace {

constexpr int kLogoSize = 40;

// The logo at 40 by 40 with corners of 8; null when the file gives no image.
QPixmap roundedLogo(const QString& path, qreal scale)
{
    QImageReader reader(path);
    // Applies the orientation stored in the image's metadata, so a rotated photo comes out
    // upright.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        return {};
    }
    // Painting is done in device pixels: at a scale of 1.5 the side is 60.
    const int side = qRound(kLogoSize * scale);
    QPixmap out(side, side);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, side, side), 8 * scale, 8 * scale);
    p.setClipPath(clip);
    p.drawImage(QRect(0, 0, side, side), image.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
    p.end();
    // Set only after painting, so the coordinates above stay in device pixels; the pixmap then
    // takes up 40 logical pixels again.
    out.setDevicePixelRatio(scale);
    return out;
}

} // namespace

BrandHeader::BrandHeader(QWidget* parent) : QWidget(parent), m_logo(new QLabel(this)), m_name(new ElidedLabel({}, this))
{
    setObjectName(QStringLiteral("brandHeader"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_logo->setObjectName(QStringLiteral("brandHeaderLogo"));
    m_logo->setFixedSize(kLogoSize, kLogoSize);
    m_logo->hide();
    m_name->setObjectName(QStringLiteral("brandHeaderName"));
    m_name->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    row->addStretch(1);
    row->addWidget(m_logo);
    // This gap must stay the row's third item, because setLogoPath finds it at index 2.
    row->addSpacing(10);
    row->addWidget(m_name);
    row->addStretch(1);
    // Gives the name its default text until a branding is set.
    setBranding(PosBranding{});
    followBrand(this, [this](const BrandColors& b) { TextStyle{b.primary, 20, 800}.applyTo(m_name); });
}

BrandHeader::BrandHeader(ProviderContainer& container, QWidget* parent) : BrandHeader(parent)
{
    bindState(this, container, terminalConfigProvider, [this](const AsyncState<std::optional<TerminalConfig>>& state) {
        // While loading or after a failed read the last branding stays up.
        if (!state.value) {
            return;
        }
        const auto& row = *state.value;
        PosBranding branding;
        if (row) {
            try {
                branding = PosBranding::fromJsonString(row->brandingJson);
            } catch (const std::exception& e) {
                // A damaged stored branding shows the default name rather than none.
                qWarning() << "BrandHeader:" << e.what();
            }
        }
        setBranding(branding);
        // Without a stored row the default name shows and the logo is cleared; a row with damaged
        // branding still supplies its logo.
        setLogoPath(row ? row->logoPath : std::nullopt);
    });
}

void BrandHeader::setBranding(const PosBranding& branding) { m_name->setFullText(branding.appName); }

void BrandHeader::setLogoPath(const std::optional<QString>& path)
{
    m_logoPath = path;
    const QPixmap logo = path ? roundedLogo(*path, devicePixelRatioF()) : QPixmap();
    m_logo->setPixmap(logo);
    m_logo->setVisible(!logo.isNull());
    // The gap goes with the logo.
    auto* row = static_cast<QHBoxLayout*>(layout());
    if (auto* gap = row->itemAt(2)->spacerItem()) {
        gap->changeSize(logo.isNull() ? 0 : 10, 0);
        // The layout caches its sizes, so the changed spacer needs this to take effect.
        row->invalidate();
    }
}

QString BrandHeader::appName() const { return m_name->fullText(); }

// Reads the logo's own hidden flag, so the answer holds even before the window is shown, when
// isVisible would be false.
bool BrandHeader::showsLogo() const { return !m_logo->isHidden(); }

} // namespace pos
