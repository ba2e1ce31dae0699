#pragma once

#include <QWidget>

namespace pos {

class ProviderContainer;

// The terminal's facts for support: version and the release check, the
// pairing ids, the backend and the branding.
class AboutSection : public QWidget {
    Q_OBJECT
public:
    explicit AboutSection(ProviderContainer& container, QWidget* parent = nullptr);

    // "<app name> (portal: Channels > POS)"
    static QString brandingText(const QString& appName);
};

} // namespace pos
