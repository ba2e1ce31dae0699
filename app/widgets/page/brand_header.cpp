/*
 * Shows a logo and a name side by side, both replaceable at any time. With a container, each
 * change of the terminal row passes through setBranding and setLogoPath. The name changes at once,
 * while the logo is loaded by a coroutine and reaches showLogo later, if no newer request has been
 * made. Whether a logo shows is kept in the label's own hidden flag.
 */
#include "widgets/page/brand_header.h"

#include "core/db/terminal_config_provider.h"
#include "features/branding/brand_logo_image.h"
#include "theme/brand_x.h"
#include "theme/text_style.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/elided_label.h"
#include "widgets/seams/binding.h"

#include <QCoroTask>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace pos {

namespace {

constexpr int kLogoSize = 40;

// The logo, already filling `side` square, at 40 by 40 with corners of 8.
QPixmap roundedLogo(const QImage& image, int side, qreal scale)
{
    QPixmap out(side, side);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    // The clip is in real pixels, as the ratio is set on the pixmap only at the end: at 1.5 the
    // side is 60 and the radius 12.
    clip.addRoundedRect(QRectF(0, 0, side, side), 8 * scale, 8 * scale);
    p.setClipPath(clip);
    p.drawImage(QRect(0, 0, side, side), image);
    p.end();
    out.setDevicePixelRatio(scale);
    return out;
}

} // namespace

BrandHeader::BrandHeader(QWidget* parent) : QWidget(parent), m_logo(new QLabel(this)), m_name(new ElidedLabel({}, this))
{
    setObjectName(QStringLiteral("brandHeader"));
    auto* row = bareRow(this, 0);
    m_logo->setObjectName(QStringLiteral("brandHeaderLogo"));
    m_logo->setFixedSize(kLogoSize, kLogoSize);
    m_logo->hide();
    m_name->setObjectName(QStringLiteral("brandHeaderName"));
    m_name->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // showLogo finds the gap by its place in this row, item 2 after the stretch and the logo, so
    // the order matters.
    row->addStretch(1);
    row->addWidget(m_logo);
    row->addSpacing(10);
    row->addWidget(m_name);
    row->addStretch(1);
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
        // The read succeeded but may have found no row: then the default branding shows, without a
        // logo.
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
        // Set even when the branding could not be parsed: the logo path does not depend on it.
        setLogoPath(row ? row->logoPath : std::nullopt);
    });
}

void BrandHeader::setBranding(const PosBranding& branding) { m_name->setFullText(branding.appName); }

void BrandHeader::setLogoPath(const std::optional<QString>& path)
{
    // Every change of the terminal row arrives here: the same file is not
    // decoded again.
    if (m_logoKnown && path == m_logoPath) {
        return;
    }
    // Tells "no logo" from "not yet told": the first call with no path still has to run, to fold
    // the gap.
    m_logoKnown = true;
    m_logoPath = path;
    // Numbers each request, including one for no logo. If file A is request 1 and B becomes
    // request 2 before A is decoded, A's result finds 1 against 2 and is dropped.
    const int asked = ++m_logoAsked;
    // The old logo goes at once, so it never stands beside another business's name while the new
    // one loads.
    showLogo({});
    m_logoLoading = path.has_value();
    if (!path) {
        return;
    }
    // Decoded and scaled off the screen's thread; shown when it arrives.
    const qreal scale = devicePixelRatioF();
    const int side = qRound(kLogoSize * scale);
    QCoro::Task<QImage> loading = BrandLogoImage::load(*path, QSize(side, side), Qt::KeepAspectRatioByExpanding);
    // Passing this as context means that the callback is not run once the header is gone.
    QCoro::connect(std::move(loading), this, [this, asked, side, scale](const QImage& image) {
        if (asked != m_logoAsked) {
            return; // another logo was asked for meanwhile
        }
        m_logoLoading = false;
        // A file that gave no image leaves the logo hidden, as it has been since the request.
        if (!image.isNull()) {
            showLogo(roundedLogo(image, side, scale));
        }
    });
}

void BrandHeader::showLogo(const QPixmap& logo)
{
    m_logo->setPixmap(logo);
    m_logo->setVisible(!logo.isNull());
    // The gap goes with the logo.
    auto* row = static_cast<QHBoxLayout*>(layout());
    if (auto* gap = row->itemAt(2)->spacerItem()) {
        gap->changeSize(logo.isNull() ? 0 : 10, 0);
        row->invalidate();
    }
}

QString BrandHeader::appName() const { return m_name->fullText(); }

// Asks for the label's own flag, not isVisible, which would be false as long as the window is not
// shown.
bool BrandHeader::showsLogo() const { return !m_logo->isHidden(); }

} // namespace pos
