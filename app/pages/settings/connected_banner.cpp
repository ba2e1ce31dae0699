/*
 * Paints a banner that tells whether the till is online. The binding to the connection state calls
 * setOnline(), which takes colours and words from lookOf() and restyles the frame, the icon and
 * both labels in one go, so they cannot disagree.
 */
#include "pages/settings/connected_banner.h"

#include "features/settings/settings_providers.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/text_style.h"
#include "widgets/seams/binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace pos {

namespace {

// At most `lines` lines: a longer text is cut off below them.
void setCutText(QLabel* label, const QString& text, int lines)
{
    // The height comes from the font the label has at this moment: with a line spacing of 20, two
    // lines allow 42 pixels. A later change of font would need a new call.
    label->setText(text);
    label->setMaximumHeight(label->fontMetrics().lineSpacing() * lines + 2);
}

} // namespace

ConnectedBanner::Look ConnectedBanner::lookOf(bool online)
{
    if (online) {
        return {AppColors::positive(), AppColors::positiveInk(), QStringLiteral("Connected to Torv website backend"),
            QStringLiteral("Your POS is synced with the Torv shop backend.")};
    }
    return {AppColors::amber(), AppColors::amberInk(), QStringLiteral("Working offline"),
        QStringLiteral("Sales are saved on this till and upload when the connection returns.")};
}

ConnectedBanner::ConnectedBanner(ProviderContainer& container, QWidget* parent) :
    QFrame(parent), m_icon(new QLabel(this)), m_title(new QLabel(this)), m_line(new QLabel(this))
{
    setObjectName(QStringLiteral("connectedBanner"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(12);
    row->addWidget(m_icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    m_title->setObjectName(QStringLiteral("connectedBannerTitle"));
    m_line->setObjectName(QStringLiteral("connectedBannerLine"));
    m_title->setWordWrap(true);
    m_line->setWordWrap(true);
    texts->addWidget(m_title);
    texts->addWidget(m_line);
    row->addLayout(texts, 1);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // Gives the labels a look and a text before the binding has reported anything.
    setOnline(true);
    bindState(this, container, connectionInfoProvider, [this](const ConnectionInfo& info) { setOnline(info.online); });
}

void ConnectedBanner::setOnline(bool online)
{
    m_online = online;
    const Look look = lookOf(online);
    // The rule names this frame by its object name. QLabel is a QFrame too, so a plain QFrame rule
    // would draw the border and background around the labels inside as well.
    setStyleSheet(QStringLiteral("QFrame#connectedBanner { background: %1; border: 1px solid %2; border-radius: 14px; }")
                      .arg(AppColors::css(AppColors::withAlpha(look.accent, 0.10)),
                          AppColors::css(AppColors::withAlpha(look.accent, 0.20))));
    m_icon->setPixmap(tinted(appIcon(online ? AppIcon::cloudSync : AppIcon::cloudSlash), look.accent, 26));
    TextStyle title = AppTextStyles::bodyStrong().withSize(15).withColor(look.titleColor);
    title.weight = 700;
    title.applyTo(m_title);
    AppTextStyles::body().withSize(13).withColor(look.titleColor).applyTo(m_line);
    // Comes after the styles are applied, since setCutText measures with the label's current font.
    setCutText(m_title, look.title, 2);
    setCutText(m_line, look.line, 3);
}

} // namespace pos
