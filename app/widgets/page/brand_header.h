#pragma once

#include "models/transfer/pos_branding.h"

#include <QWidget>
#include <optional>

class QLabel;

namespace pos {

class ElidedLabel;
class ProviderContainer;

// The business's logo and app name, centred, on the sign-in screens. A logo
// file that is missing or not an image is left out without a message; one
// that is shows once it is decoded, off the screen's thread.
class BrandHeader : public QWidget {
    Q_OBJECT
public:
    explicit BrandHeader(QWidget* parent = nullptr);
    // Follows the branding and cached logo of the terminal row for as long
    // as the header lives.
    BrandHeader(ProviderContainer& container, QWidget* parent = nullptr);

    void setBranding(const PosBranding& branding);
    void setLogoPath(const std::optional<QString>& path);

    QString appName() const;
    bool showsLogo() const;
    // While the logo file is being decoded.
    bool loadingLogo() const { return m_logoLoading; }

private:
    void showLogo(const QPixmap& logo);

    QLabel* m_logo;
    ElidedLabel* m_name;
    std::optional<QString> m_logoPath;
    bool m_logoKnown = false;
    bool m_logoLoading = false;
    int m_logoAsked = 0;
};

} // namespace pos
