#pragma once

#include "models/settings/setting_scope.h"

#include <QWidget>

namespace pos {

// A settings card's heading: the title with the scope chip beside it
// (under it when narrow) and the subtitle below.
class SectionHeader : public QWidget {
    Q_OBJECT
public:
    SectionHeader(const QString& title, const QString& subtitle, SettingScope scope, QWidget* parent = nullptr);
};

} // namespace pos
