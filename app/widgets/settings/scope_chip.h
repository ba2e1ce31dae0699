#pragma once

#include "models/settings/setting_scope.h"

#include <QColor>
#include <QFrame>

class QLabel;

namespace pos {

struct BrandColors;

// A rounded pill naming where a section's values come from.
class ScopeChip : public QFrame {
    Q_OBJECT
public:
    explicit ScopeChip(SettingScope scope, QWidget* parent = nullptr);

    // The chip's colour: the brand for the backend, violet for the device,
    // green for live status.
    static QColor colorOf(SettingScope scope, const BrandColors& brand);

private:
    SettingScope m_scope;
    QLabel* m_icon;
    QLabel* m_text;
};

} // namespace pos
