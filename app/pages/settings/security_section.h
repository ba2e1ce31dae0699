#pragma once

#include "models/settings/security_settings.h"

#include <QColor>
#include <QWidget>
#include <chrono>

namespace pos {

class ProviderContainer;
struct BrandColors;
struct LoginLimits;

// The lock and PIN rules this till enforces, shown as they are (they are
// fixed, so nothing here pretends to change them), "Lock now", and the
// cashiers synced to this till.
class SecuritySection : public QWidget {
    Q_OBJECT
public:
    // idleLimit: the idle lock's time, which the shell owns.
    SecuritySection(ProviderContainer& container, std::chrono::seconds idleLimit, QWidget* parent = nullptr);

    // The rules in force as the card's values.
    static SecuritySettings rulesInForce(const LoginLimits& limits, std::chrono::seconds idleLimit);
    // The card's notice that the rules are fixed.
    static QString fixedNote(const SecuritySettings& rules);
    // First letters of the first and last word, upper-cased; empty for a
    // blank name.
    static QString initials(const QString& name);
    // The role with its first letter upper-cased.
    static QString roleText(const QString& role);
    // The role pill's colour: the brand for "Cashier", violet for any other.
    static QColor roleColor(const QString& roleText, const BrandColors& brand);
};

} // namespace pos
