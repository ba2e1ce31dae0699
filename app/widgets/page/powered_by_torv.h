#pragma once

#include "models/transfer/pos_branding.h"

#include <QWidget>

class QLabel;

namespace pos {

class ProviderContainer;

// The "Powered by Torv" footer; shows nothing when the branding does not
// ask for it or the app carries the default name.
class PoweredByTorv : public QWidget {
    Q_OBJECT
public:
    explicit PoweredByTorv(int paddingTop = 16, QWidget* parent = nullptr);
    // Follows the terminal row's branding for as long as it lives.
    PoweredByTorv(ProviderContainer& container, int paddingTop = 16, QWidget* parent = nullptr);

    void setBranding(const PosBranding& branding);
    bool showsLine() const { return m_shows; }

private:
    QLabel* m_line;
    bool m_shows = false;
};

} // namespace pos
