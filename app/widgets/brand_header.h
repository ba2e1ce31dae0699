#pragma once

#include "models/transfer/pos_branding.h"

#include <QWidget>
#include <optional>

class QLabel;

namespace pos {

class ElidedLabel;
class ProviderContainer;

// The business's logo and app name, centred, on the sign-in screens. A logo
// file that is missing or not an image is left out without a message.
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

private:
    QLabel* m_logo;
    ElidedLabel* m_name;
    std::optional<QString> m_logoPath;
};

} // namespace pos
