/*
 * Keeps a loading page, a failure page and the section in one stack and picks among them on each
 * settings state. The first state with a value makes the section, and later ones are only handed
 * to m_follow. The value is tested before the error, so a state that carries both still shows the
 * section.
 */
#include "widgets/settings/with_settings.h"

#include "features/settings/settings_providers.h"
#include "theme/text_style.h"
#include "widgets/seams/binding.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace pos {

namespace {

QWidget* centredInGate(QWidget* inner, const QString& name)
{
    auto* box = new QWidget;
    box->setObjectName(name);
    auto* column = new QVBoxLayout(box);
    column->addStretch(1);
    column->addWidget(inner, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return box;
}

} // namespace

SettingsGate::SettingsGate(ProviderContainer& container, Make make, Follow follow, QWidget* parent) :
    QStackedWidget(parent), m_make(std::move(make)), m_follow(std::move(follow))
{
    setObjectName(QStringLiteral("settingsGate"));
    auto* spinner = new QProgressBar;
    // A range of 0 to 0 makes the progress bar show endless motion instead of a percentage.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedWidth(160);
    m_loading = centredInGate(spinner, QStringLiteral("settingsLoading"));
    auto* text = new QLabel(QStringLiteral("Could not load settings"));
    AppTextStyles::muted().withSize(14).applyTo(text);
    m_failed = centredInGate(text, QStringLiteral("settingsLoadFailed"));
    addWidget(m_loading);
    addWidget(m_failed);
    // Bound after both pages are in the stack, because the callback switches to them.
    bindState(this, container, settingsControllerProvider, [this](const AsyncState<AppSettings>& state) {
        if (!state.value) {
            setCurrentWidget(state.error ? m_failed : m_loading);
            return;
        }
        // The section is made once and kept even if a state without a value covers it for a while,
        // so it comes back with its drafts. Without m_follow it stays as first built.
        if (!m_section) {
            m_section = m_make(*state.value);
            addWidget(m_section);
        } else if (m_follow) {
            m_follow(m_section, *state.value);
        }
        setCurrentWidget(m_section);
    });
}

QWidget* withSettings(ProviderContainer& container, SettingsGate::Make make, SettingsGate::Follow follow, QWidget* parent)
{
    return new SettingsGate(container, std::move(make), std::move(follow), parent);
}

} // namespace pos
