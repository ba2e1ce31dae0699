/*
 * Shows a button while updateChipLabel has words for the current status and hides it otherwise.
 * The constructor and the notifier's changed signal both go through follow(), which reads the
 * state afresh. A press reads it again, so onOpen gets the release held at that moment and not the
 * one first shown.
 */
#include "widgets/update/update_chip.h"

#include "widgets/controls/bare_layout.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

namespace pos {

UpdateChip::UpdateChip(std::shared_ptr<StateNotifier<UpdateStatus>> status, std::function<void(const ReleaseInfo&)> onOpen,
    bool compact, QWidget* parent) :
    QWidget(parent), m_status(std::move(status)), m_onOpen(std::move(onOpen)), m_compact(compact)
{
    setObjectName(QStringLiteral("update_chip"));
    setToolTip(QStringLiteral("A newer version of the till is available"));
    auto* layout = bareRow(this);
    m_button = new QToolButton;
    m_button->setObjectName(QStringLiteral("update_chip_button"));
    m_button->setAutoRaise(true);
    m_button->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    m_button->setIconSize(QSize(18, 18));
    m_button->setToolButtonStyle(m_compact ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    // Brand colour on the brand's tint, through the palette the theme sets.
    m_button->setForegroundRole(QPalette::Highlight);
    m_button->setBackgroundRole(QPalette::AlternateBase);
    // The background role is painted only with auto-fill on, so the compact chip is a bare icon
    // without the tint.
    m_button->setAutoFillBackground(!m_compact);
    layout->addWidget(m_button);
    connect(m_button, &QToolButton::clicked, this, [this] {
        const UpdateStatus& s = m_status->state();
        if (s.release && m_onOpen) {
            m_onOpen(*s.release);
        }
    });
    connect(m_status.get(), &Notifier::changed, this, &UpdateChip::follow);
    // The signal tells only of later changes, so the status already held is applied here.
    follow();
}

void UpdateChip::follow()
{
    const std::optional<QString> label = updateChipLabel(m_status->state());
    m_button->setVisible(label.has_value());
    if (!label) {
        return;
    }
    m_button->setText(*label);
    // An icon alone needs its words in the tooltip. When the button's own is empty, Qt passes the
    // tooltip event up and the chip's general one shows.
    m_button->setToolTip(m_compact ? *label : QString());
}

} // namespace pos
