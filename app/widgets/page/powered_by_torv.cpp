/*
 * Shows or hides one centred caption according to the branding. Both constructors end in
 * setBranding(), the one place that decides; the container one first runs the plain one with
 * default branding, then applies the live state.
 */
#include "widgets/page/powered_by_torv.h"

#include "features/branding/branding_providers.h"
#include "theme/app_colors.h"
#include "theme/text_style.h"

#include <QLabel>
#include <QVBoxLayout>

namespace pos {

PoweredByTorv::PoweredByTorv(int paddingTop, QWidget* parent) :
    QWidget(parent), m_line(new QLabel(QStringLiteral("Powered by Torv")))
{
    setObjectName(QStringLiteral("poweredByTorv"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, paddingTop, 0, 0);
    m_line->setAlignment(Qt::AlignCenter);
    AppTextStyles::caption().withSize(12).withColor(AppColors::secondaryText()).applyTo(m_line);
    layout->addWidget(m_line);
    setBranding(PosBranding{});
}

PoweredByTorv::PoweredByTorv(ProviderContainer& container, int paddingTop, QWidget* parent) : PoweredByTorv(paddingTop, parent)
{
    // The slot's copy of the shared pointer keeps the watch alive after the constructor returns.
    // The connection's context is this widget, so both go when it is destroyed.
    auto watch = std::make_shared<ProviderWatch<BrandingNotifier>>(container.watch(brandingProvider));
    BrandingNotifier* notifier = watch->get();
    connect(notifier, &Notifier::changed, this, [this, notifier, watch] { setBranding(notifier->state()); });
    // The signal reports later changes; the current state has to be read once here.
    setBranding(notifier->state());
}

void PoweredByTorv::setBranding(const PosBranding& branding)
{
    m_shows = branding.showsPoweredByLine() && branding.appName != QStringLiteral("Torv POS");
    m_line->setVisible(m_shows);
}

} // namespace pos
