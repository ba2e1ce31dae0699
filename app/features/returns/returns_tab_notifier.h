#pragma once

#include "core/providers/notifier.h"

#include <QString>

namespace pos {

// The key of the returns page's chosen tab ("return", "exchange",
// "purchase").
class ReturnsTabNotifier : public StateNotifier<QString> {
    Q_OBJECT
public:
    ReturnsTabNotifier() : StateNotifier<QString>(QStringLiteral("return")) { }

    void set(const QString& key) { setState(key); }
};

} // namespace pos
